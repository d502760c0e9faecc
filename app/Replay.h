#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/input/InputState.h"

namespace engine {
class IPlatformBackend;
}

// A run's input, frame by frame, with what else shapes the game from its start: the seed, the
// trusted clock's start (which then moves with frame time), the first scene, the screen size and
// consent. --record writes one; --replay plays it back headless, and on the same saves (a fresh data
// folder for a run recorded on one) the game ends in the same state.
//
// The file is JSON: {"format": "merge-isle replay", "version": 1, "game": "1.0.0", "seed", "clockStart"
// (nanoseconds since 1970 UTC), "clockStartLocal" (for people), "scene", "screen" ([w, h] or null),
// "acceptTerms", "startStateHash", "frames", "frameTimes" (seconds, one per frame), "events"}. Each
// event is [frame, kind, index, key, axis, x, y, flag, text]: the engine's input event as the input
// feed took it in, whatever its kind, so new kinds of input are carried without a change here.
struct Replay {
    static constexpr int FormatVersion = 1;
    // A recording of an evening's play is a few MiB; anything past this is no replay of this game.
    static constexpr std::uintmax_t MaxFileBytes = 64u << 20;

    struct Event {
        int frame = 0;
        engine::detail::InputEvent event{engine::detail::InputEvent::KeyPress};
    };

    std::string game;  // the version that recorded it
    std::uint64_t seed = 0;
    std::int64_t clockStart = 0;  // nanoseconds since 1970-01-01 00:00 UTC
    std::string scene;            // empty: the build list's first
    std::optional<ScreenSize> screen;
    bool acceptTerms = false;
    std::string startStateHash;
    std::vector<double> frameTimes;  // seconds; one per frame run
    std::vector<Event> events;       // in the order the feed took them in

    // Null with the reason (naming the file) when it is missing, too large, not a replay, of a newer
    // format, or malformed anywhere.
    static std::optional<Replay> Load(const std::string& path, std::string& error);
    bool Save(const std::string& path, std::string& error) const;

    // The options a replay runs with: headless, its seed, clock, scene, screen and consent, and its
    // frames (fewer when --frames asks for fewer).
    void ApplyTo(Options& options) const;
};

// Fixes what a recorded run would otherwise draw from the moment: a seed when none was given, and a
// clock that starts now (to the second) and moves with frame time, as it will in the replay.
void PrepareRecording(Options& options);

// Keeps every input event the feed takes in from its construction on, under the frame it was taken in.
class ReplayRecorder {
public:
    ReplayRecorder();
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void BeforeFrame(int frame) { current = frame; }
    // Seconds the frame just run stepped the game by.
    void AfterFrame(double frameTime) { recorded.frameTimes.push_back(frameTime); }
    // The recording so far, with the start the options and the saves give it.
    Replay Finish(const Options& options, const std::string& startStateHash) const;

private:
    Replay recorded;
    int current = 0;
};

// Feeds a replay's events and frame times, frame by frame, into a headless run.
class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay) : replay(replay) {}
    // Call before running the frame (0 is the first).
    void BeforeFrame(int frame, engine::IPlatformBackend& backend);

private:
    const Replay& replay;
    std::size_t next = 0;
};

// A stable hash of saved values: 64-bit FNV-1a over each key and value in key order, each preceded by
// its length, as 16 hex digits. Equal saves give equal hashes on every machine and build.
std::string StateHash(const std::map<std::string, std::string, std::less<>>& values);
