// The game's entry: the flags, the host the game runs on, the frames, and the end of the run.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include <optional>

#include "app/Bot.h"
#include "app/DevTools.h"
#include "app/Host.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/RunReport.h"
#include "app/StartupPhases.h"
#include "engine/core/Log.h"
#include "engine/platform/IPlatformBackend.h"
#include "engine/platform/QuitSignals.h"

int main(int argc, char** argv) {
    // First, so a signal at any moment from here on ends the run with its quit save.
    engine::InstallQuitSignalHandlers();
    // Before the flags are read, so the first phase covers them; whether to log is known after.
    StartupPhases startup(AsksForDevelopment(argc, argv));
    Options options;
    if (auto exitCode = ReadOptions(argc, argv, options)) return *exitCode;
    std::optional<Replay> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = Replay::Load(options.replay, error);
        if (!replay) {
            std::cerr << "merge-isle: " << error << "\n";
            return EXIT_FAILURE;
        }
        replay->ApplyTo(options);
    }
    // Before the host starts, so the events of the start-up are kept too.
    std::unique_ptr<ReplayRecorder> recorder;
    if (!options.record.empty()) {
        PrepareRecording(options);
        recorder = std::make_unique<ReplayRecorder>();
        if (options.inputScript && options.inputScript->HoldsTheJoystickItself())
            engine::Log::Warning(
                "The input script's walk and walkTo steps hold the joystick without input events; the "
                "recording {} will not carry them",
                options.record);
    }
    startup.Mark("flags");

    Host host(options, startup);
    if (!host.Start()) return EXIT_FAILURE;
    if (replay && replay->startStateHash != host.StartStateHash())
        engine::Log::Warning(
            "The replay {} was recorded on other saves than these ({} there, {} here); it may play out "
            "differently (replay on the saves it started from, or a fresh --data-dir for a fresh start)",
            options.replay, replay->startStateHash, host.StartStateHash());
    std::optional<ReplayPlayer> player;
    if (replay) player.emplace(*replay);
    DevTools::ApplyStartFlags(options);
    host.OpenRenderer();
    DevTools tools(options, host);
    if (host.Renderer()) startup.Mark("renderer");
    std::optional<Bot> bot;
    if (options.bot) bot.emplace(options.seed.value_or(1));

    int frames = 0;
    while (options.frames < 0 || frames < options.frames) {
        host.QuitOnSignal();
        if (options.inputScript) options.inputScript->BeforeFrame(frames);
        tools.BeforeFrame(frames);
        if (bot) bot->BeforeFrame(frames);
        if (recorder) recorder->BeforeFrame(frames);
        if (player) player->BeforeFrame(frames, host.Backend());
        // A headless run draws only for its screenshot, so only its last frame is drawn: software GL
        // takes far longer to draw an island frame than to run one.
        const bool draw = !options.headless || frames + 1 == options.frames;
        const bool going = host.Step(draw);
        if (frames == 0) startup.Mark(draw && host.Renderer() ? "first frame drawn" : "first frame");
        if (!going) break;
        if (recorder) recorder->AfterFrame(host.Backend().FrameTime());
        tools.AfterFrame();
        ++frames;
    }
    if (recorder) {
        std::string error;
        if (!recorder->Finish(options, host.StartStateHash()).Save(options.record, error)) {
            engine::Log::Error("The recording was not written: {}", error);
            host.Quit();
            return EXIT_FAILURE;
        }
    }
    return EndRun(options, host, tools, frames, bot ? &*bot : nullptr);
}
