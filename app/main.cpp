// The game's entry: the flags, the host the game runs on, the frames, and the end of the run.
#include <cstdlib>

#include "app/DevTools.h"
#include "app/Host.h"
#include "app/Options.h"
#include "app/RunReport.h"
#include "app/StartupPhases.h"
#include "engine/platform/QuitSignals.h"

int main(int argc, char** argv) {
    // First, so a signal at any moment from here on ends the run with its quit save.
    engine::InstallQuitSignalHandlers();
    // Before the flags are read, so the first phase covers them; whether to log is known after.
    StartupPhases startup(AsksForDevelopment(argc, argv));
    Options options;
    if (auto exitCode = ReadOptions(argc, argv, options)) return *exitCode;
    startup.Mark("flags");

    Host host(options, startup);
    if (!host.Start()) return EXIT_FAILURE;
    DevTools::ApplyStartFlags(options);
    host.OpenRenderer();
    DevTools tools(options, host);
    if (host.Renderer()) startup.Mark("renderer");

    int frames = 0;
    while (options.frames < 0 || frames < options.frames) {
        host.QuitOnSignal();
        if (options.inputScript) options.inputScript->BeforeFrame(frames);
        // A headless run draws only for its screenshot, so only its last two frames are drawn: software
        // GL takes far longer to draw an island frame than to run one, and the first frame drawn goes
        // without the sun's shadow map.
        const bool draw = !options.headless || frames + 2 >= options.frames;
        const bool going = host.Step(draw);
        if (frames == 0) startup.Mark(draw && host.Renderer() ? "first frame drawn" : "first frame");
        if (!going) break;
        tools.AfterFrame();
        ++frames;
    }
    return EndRun(options, host, tools, frames);
}
