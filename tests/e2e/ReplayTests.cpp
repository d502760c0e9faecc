// --record and --replay: a run's input written frame by frame and played back headless, the game
// ending in the same saved state; and replay files that are not what they claim refused with a reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"

using testing_support::BoardOf;
using testing_support::FreshWorkFolder;
using testing_support::RunGameWithSummary;
using testing_support::SummarisedRun;

namespace {

// Merges and moves on the board by pointer drags, and a key and a gamepad's stick that the board
// takes in without a use: input of every family, and saved state that shows what the pointer did.
constexpr const char* kScript = R"({"steps": [
    {"frame": 5, "key": "W", "frames": 20},
    {"frame": 8, "stick": [0.6, -1], "frames": 30},
    {"frame": 10, "drag": {"from": {"slot": 23}, "to": {"slot": 24}, "frames": 12}},
    {"frame": 40, "drag": {"from": {"slot": 25}, "to": {"slot": 30}, "frames": 12}},
    {"frame": 80, "drag": {"from": {"slot": 32}, "to": {"slot": 46}, "frames": 12}}]})";

SummarisedRun Board(const std::filesystem::path& folder, std::vector<std::string> extra) {
    std::vector<std::string> arguments = {"--headless", "--data-dir", (folder / "data").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunGameWithSummary(arguments, folder / "summary.json");
}

}  // namespace

TEST(Replay, ARecordedRunReplaysTwiceToTheSameSavedState) {
    auto folder = FreshWorkFolder("replay-same");
    std::ofstream(folder / "script.json") << kScript;
    const auto recording = folder / "run.replay.json";
    auto recorded =
        Board(folder / "recorded",
              {"--frames", "120", "--seed", "7", "--clock", "2024-06-01 09:00:00", "--input-script",
               (folder / "script.json").string(), "--record", recording.string()});
    ASSERT_EQ(recorded.run.exitCode, 0) << recorded.run.output;
    const std::string hash = recorded.summary["stateHash"];
    ASSERT_EQ(hash.size(), 16u) << hash;

    for (const char* replay : {"first", "second"}) {
        SCOPED_TRACE(replay);
        auto replayed = Board(folder / replay, {"--replay", recording.string()});
        ASSERT_EQ(replayed.run.exitCode, 0) << replayed.run.output;
        EXPECT_EQ(replayed.summary["frames"], 120);
        EXPECT_EQ(replayed.summary["stateHash"], hash);
        EXPECT_EQ(BoardOf(replayed.summary), BoardOf(recorded.summary));
        EXPECT_EQ(replayed.run.output.find("recorded on other saves"), std::string::npos)
            << replayed.run.output;
    }

    // The same start without the input ends elsewhere, so the hash is of the play and not of the start.
    auto still =
        Board(folder / "still", {"--frames", "120", "--seed", "7", "--clock", "2024-06-01 09:00:00"});
    ASSERT_EQ(still.run.exitCode, 0) << still.run.output;
    EXPECT_EQ(BoardOf(recorded.summary),
              "24 Wood 1, 25 Stone 0, 30 Wood 0, 31 Stone 0, 38 RedBerry 0, 39 RedBerry 0, 46 Wood 1");
    EXPECT_NE(BoardOf(still.summary), BoardOf(recorded.summary));
    EXPECT_NE(still.summary["stateHash"], hash);

    // Replayed over the saves the first replay left, it starts from other saves and says so.
    auto again = Board(folder / "first", {"--replay", recording.string()});
    EXPECT_NE(again.run.output.find("recorded on other saves"), std::string::npos) << again.run.output;
}

TEST(Replay, AFileThatIsNoReplayOfThisGameIsRefusedWithItsReason) {
    auto folder = FreshWorkFolder("replay-bad");
    const auto recording = folder / "good.json";
    auto recorded = Board(folder / "recorded", {"--frames", "5", "--record", recording.string()});
    ASSERT_EQ(recorded.run.exitCode, 0) << recorded.run.output;
    const auto good = nlohmann::json::parse(std::ifstream(recording));
    auto changed = [&](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json copy = good;
        change(copy);
        return copy.dump();
    };

    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"format\": \"merge-isle replay\", ", "is not a replay"},
        {"another file", R"({"steps": []})", "is not a replay"},
        {"a newer format", changed([](auto& j) { j["version"] = 2; }),
         "is of format 2; this game plays format 1"},
        {"no seed", changed([](auto& j) { j.erase("seed"); }), "\"seed\""},
        {"an event past the end",
         changed([](auto& j) { j["events"].push_back({99, 0, 0, 23, 0, 0.0, 0.0, false, ""}); }),
         "the frame is a whole number from 0 to 5"},
        {"an unknown key",
         changed([](auto& j) { j["events"].push_back({1, 0, 0, 99999, 0, 0.0, 0.0, false, ""}); }),
         "kind, index, key and axis"},
        {"an event of the wrong shape", changed([](auto& j) { j["events"].push_back("W"); }),
         "expected [frame, kind"},
        {"nested past any replay", std::string(100000, '[') + std::string(100000, ']'), "nests deeper"},
        {"a frame count that is not its frames", changed([](auto& j) { j["frames"] = 6; }),
         "\"frames\" is not the number of frame times"},
        {"a frame of no time", changed([](auto& j) { j["frameTimes"][2] = 0; }), "frame 2 lasts no time"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto file = folder / "bad.json";
        std::ofstream(file, std::ios::trunc) << test.text;
        auto run = Board(folder / "bad", {"--replay", file.string()});
        EXPECT_EQ(run.run.exitCode, 1) << run.run.output;
        EXPECT_NE(run.run.output.find(test.reason), std::string::npos) << run.run.output;
    }

    // Past the size a replay may have, the file is refused before anything of it is read.
    const auto huge = folder / "huge.json";
    std::ofstream(huge) << "{";
    std::filesystem::resize_file(huge, (64u << 20) + 1);
    auto run = Board(folder / "huge", {"--replay", huge.string()});
    EXPECT_EQ(run.run.exitCode, 1) << run.run.output;
    EXPECT_NE(run.run.output.find("more than the 64 MiB a replay may be"), std::string::npos)
        << run.run.output;
}
