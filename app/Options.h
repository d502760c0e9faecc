#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/InputScript.h"
#include "engine/platform/TrustedClock.h"

// A size in pixels, each way 1 to 16384.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

// An offline timer the development build starts once the first scene is up.
struct OfflineTimerFlag {
    std::string key;
    float seconds = 0.0f;
};

// A blow the development build deals the player at a frame of the run, as an enemy's would land.
struct HurtPlayerFlag {
    int frame = 0;
    int amount = 0;
};

// The command line, read and checked: every value is in its own type, so nothing later parses text.
struct Options {
    bool headless = false;
    int frames = -1;  // -1: until the player quits (window); a headless run has a default
    std::string scene;
    std::string dataDir;
    std::string screenshot;
    std::optional<std::uint64_t> seed;
    bool development = false;
    std::optional<engine::LocalDateTime> clock;  // a fixed start for the trusted clock
    std::optional<OfflineTimerFlag> offlineTimer;
    std::optional<InputScript> inputScript;    // pointer input for a headless run
    std::optional<ScreenSize> screen;          // the headless screen's or first window's size
    std::string summaryJson;                   // where the end-of-run summary goes
    bool acceptTerms = false;                  // consent recorded as if "Accept" were tapped
    std::string saveState;                     // with --dev: snapshot taken when the run ends
    bool overwriteState = false;               // with --dev: --save-state replaces a state of its name
    std::string loadState;                     // with --dev: snapshot restored once the first scene is up
    bool devOverlay = false;                   // with --dev: the tester's overlay open from the start
    std::optional<HurtPlayerFlag> hurtPlayer;  // with --dev: health the player loses at a frame
    bool bot = false;                          // the game plays itself (app/Bot.h), seeded by --seed
    std::string resources;                     // the resources folder; empty: the one beside the executable
    std::string record;                        // where the run's input goes, frame by frame
    std::string replay;                        // a recorded run to play back headless
};

// Whether the command line asks for the development build, looked at before the flags are read.
bool AsksForDevelopment(int argc, char** argv);

// Reads the command line into options. The exit code when the run ends here (help was asked for, or
// a flag was refused and the reason told); none when the game is to start.
std::optional<int> ReadOptions(int argc, char** argv, Options& options);
