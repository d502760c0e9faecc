/*
 * Turns the command line into an Options value in two steps. CLI11 first parses and checks the
 * flags, writing simple values straight into Options and the rest into RawFlags; ApplyRawFlags
 * then converts those and sets the defaults that depend on several flags together. The parser
 * keeps references to both structs while it runs, so ReadOptions holds them in scope until the
 * end. Throughout, a returned exit code ends the run and an empty result lets the game start.
 * AsksForDevelopment stands apart and scans the arguments without the parser.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

constexpr int kHeadlessDefaultFrames = 300;  // five seconds at the fixed 1/60 s

// "540x960" as a size of at least one pixel each way.
std::optional<ScreenSize> ParseScreenSize(const std::string& text) {
    int width = 0, height = 0;
    char end;
    // The extra %c catches trailing text. "540x960" fills two fields and passes; "540x960p" fills
    // three and "540" only one, so both are refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &end) != 2) return std::nullopt;
    // The upper limit is the one Replay::Load puts on a recorded screen, so a size accepted here
    // can be recorded and read back. Change the two together.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return std::nullopt;
    return ScreenSize{width, height};
}

// "2024-06-01 12:00:00" as a local date-time; none for a date that does not exist or that the clock
// cannot hold.
std::optional<engine::LocalDateTime> ParseLocalTime(const std::string& text) {
    return engine::LocalDateTime::ParseLocal(text);
}

}  // namespace

bool AsksForDevelopment(int argc, char** argv) {
    // Compares whole arguments, so "--dev-overlay" alone does not count as "--dev". std::find
    // returns the end pointer when nothing matches.
    return std::find(argv, argv + argc, std::string_view("--dev")) != argv + argc;
}

namespace {

// The flags' text before it is checked into Options' own types.
struct RawFlags {
    // Empty when the flag was not given, as for inputScript and screen below; ApplyRawFlags then
    // leaves the matching option unset.
    std::string clock;
    std::vector<std::string> offlineTimer;  // key and seconds
    std::vector<int> hurtPlayer;            // frame and amount
    std::string inputScript;
    std::string screen;
    // These point at options owned by the CLI::App and are valid only while it lives.
    // ApplyRawFlags asks them whether their flag was given before it indexes the vectors above.
    CLI::Option* offlineTimerFlag = nullptr;
    CLI::Option* hurtPlayerFlag = nullptr;
};

// The flags of every run: what runs, where, for how long, and what it reads and writes.
void AddRunFlags(CLI::App& cli, Options& options, RawFlags& raw) {
    cli.set_version_flag("--version", std::string("merge-isle ") + MERGEISLE_VERSION,
                         "Print the game's version and exit");
    cli.add_flag("--headless", options.headless,
                 "No window, silent audio, fixed frame time, input from code");
    // Negative numbers are refused here, which keeps -1 free to mean that no frame count was
    // given.
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--scene", options.scene, "Start in this scene of the build list");
    cli.add_option("--data-dir", options.dataDir, "Where saved data goes");
    cli.add_option("--screenshot", options.screenshot, "Render the last frame to this PNG file");
    cli.add_option("--seed", options.seed, "Seed the game's random source");
    cli.add_option("--clock", raw.clock,
                   "Start the trusted clock at this local time; it then moves with frame time")
        ->check([](const std::string& text) {
            // In a CLI11 check an empty string means accepted and other text is the error shown.
            // The parsed value is dropped here; ApplyRawFlags parses the same text again to keep
            // it.
            return ParseLocalTime(text) ? ""
                                        : "expected \"YYYY-MM-DD HH:MM:SS\", a real date from 1970-01-01 to "
                                          "2262-04-10";
        });
    cli.add_option("--input-script", raw.inputScript,
                   "Feed the taps and drags of this file (see app/InputScript.h) to a headless run")
        ->check(CLI::ExistingFile);
    cli.add_option("--screen", raw.screen,
                   "Size of the headless screen, or of the first window, in pixels (e.g. 1280x720)")
        ->check([](const std::string& text) {
            return ParseScreenSize(text) ? "" : "expected WIDTHxHEIGHT, each 1 to 16384";
        });
    cli.add_option("--summary-json", options.summaryJson,
                   "Write the state at the end of the run (scene, board, what is on screen) to this file");
    cli.add_flag("--accept-terms", options.acceptTerms,
                 "Record the player's consent to the terms as if Accept were tapped");
    cli.add_option("--quality", options.quality,
                   "Render quality for this run only (low, medium, high), over the one kept or chosen")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    cli.add_flag(
        "--bot", options.bot,
        "Let the game play itself: harvest, collect, merge and claim, as a player would (with --seed)");
    cli.add_option("--resources", options.resources,
                   "Read the game's resources from this folder instead of the installed one")
        ->check(CLI::ExistingDirectory);
    // Kept so that --replay can exclude it: a run either writes a recording or plays one.
    auto* record = cli.add_option("--record", options.record,
                                  "Write every input of this run, frame by frame, to FILE for --replay");
    // A replay brings its own input, so a script may not add to it. Excluding by name works only
    // for an option already registered, so --input-script has to be added before this one.
    cli.add_option("--replay", options.replay, "Play back a run written by --record, headless")
        ->check(CLI::ExistingFile)
        ->excludes(record)
        ->excludes("--input-script");
}

// The development build's flags, each needing --dev.
void AddDevelopmentFlags(CLI::App& cli, Options& options, RawFlags& raw) {
    // The options below name this flag in needs(), which makes the parser refuse them when --dev
    // is missing.
    auto* dev =
        cli.add_flag("--dev", options.development, "Development build: developer checks and messages");
    // Exactly two values are expected, so elements 0 and 1 exist whenever the flag was given. The
    // seconds stay text because they share a string vector with the key.
    raw.offlineTimerFlag = cli.add_option("--start-offline-timer", raw.offlineTimer,
                                          "Start the offline timer KEY at SECONDS once the first scene is up")
                               ->expected(2)
                               ->needs(dev);
    cli.add_option("--save-state", options.saveState,
                   "Save the game as the save state NAME when the run ends")
        ->needs(dev);
    cli.add_flag("--overwrite-state", options.overwriteState, "Let --save-state replace a state of that name")
        ->needs(dev);
    cli.add_option("--load-state", options.loadState, "Load the save state NAME once the first scene is up")
        ->needs(dev);
    cli.add_flag("--dev-overlay", options.devOverlay, "Open the tester's overlay (F1) from the start")
        ->needs(dev);
    // The check runs on each of the two values, so neither the frame nor the amount can be
    // negative; frame 0 is allowed.
    raw.hurtPlayerFlag =
        cli.add_option("--hurt-player", raw.hurtPlayer,
                       "At frame FRAME of the run the player loses AMOUNT health, as from a blow")
            ->expected(2)
            ->check(CLI::NonNegativeNumber)
            ->needs(dev);
}

// The checked text into Options; the exit code when a value is refused (the reason told).
std::optional<int> ApplyRawFlags(const RawFlags& raw, Options& options) {
    // A replay is headless and runs as many frames as it holds, unless --frames asks for fewer.
    if (!options.replay.empty()) options.headless = true;
    // Must follow the line above, which makes a replay headless. "--headless" alone gets 300
    // frames and "--headless --frames 20" keeps 20. A replay without --frames keeps -1 here, and
    // Replay::ApplyTo puts in the recorded count.
    if (options.headless && options.frames < 0 && options.replay.empty())
        options.frames = kHeadlessDefaultFrames;
    // The text already passed the flag's check with the same function, so a given clock yields a
    // value; the same holds for the screen.
    if (!raw.clock.empty()) options.clock = ParseLocalTime(raw.clock);
    if (!raw.screen.empty()) options.screen = ParseScreenSize(raw.screen);
    if (raw.offlineTimerFlag->count() > 0) {
        char* end = nullptr;
        const float seconds = std::strtof(raw.offlineTimer[1].c_str(), &end);
        // strtof leaves end at the start when it finds no number, and at the first character it
        // cannot use otherwise. "90" is accepted; "soon" and "90s" are refused.
        if (end == raw.offlineTimer[1].c_str() || *end != '\0') {
            std::cerr << "merge-isle: --start-offline-timer takes a key and a number of seconds\n";
            return EXIT_FAILURE;
        }
        options.offlineTimer = OfflineTimerFlag{raw.offlineTimer[0], seconds};
    }
    if (raw.hurtPlayerFlag->count() > 0)
        options.hurtPlayer = HurtPlayerFlag{raw.hurtPlayer[0], raw.hurtPlayer[1]};
    if (!raw.inputScript.empty()) {
        std::string error;
        options.inputScript = InputScript::Load(raw.inputScript, error);
        // Load leaves the reason in error when it returns nothing, and the run ends before the
        // game starts.
        if (!options.inputScript) {
            std::cerr << "merge-isle: " << error << "\n";
            return EXIT_FAILURE;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> ReadOptions(int argc, char** argv, Options& options) {
    RawFlags raw;
    CLI::App cli{"Merge Isle: an island to harvest and a merge board the harvest lands on"};
    // A player's flags first in --help, the tester's after them.
    AddRunFlags(cli, options, raw);
    AddDevelopmentFlags(cli, options, raw);
    cli.footer(
        "Saves go to ~/.local/share/Zelk/MergeIsle/ unless --data-dir names a folder. Without a flag the "
        "game opens a window; quit it with the window's close button.");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Requests for help or the version arrive as exceptions as well. cli.exit prints the
        // fitting text and returns 0 for those, and a nonzero code for a real mistake.
        return cli.exit(error);
    }
    return ApplyRawFlags(raw, options);
}
