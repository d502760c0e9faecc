// No item a player had is lost: not to a kill while auto-merge fills freed slots from the waiting list,
// and not to a run that ends while collected items fly to the board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::RunGameAndKillAfter;
using testing_support::RunGameWithSummary;
using testing_support::SummarisedRun;

namespace {

constexpr int Slots = 63;
// A walk from frame 10 to the tree at (-3.5, 3.2); its three Wood are collected about 200 frames in.
constexpr const char* WalkToTree =
    R"({"steps": [{"frame": 10, "walkTo": {"x": -3.5, "z": 2.0, "frames": 300}}]})";

// What merges keep: a level-n item is worth 2^n of its level-0 kind, per type.
using Worth = std::map<std::string, long>;

Worth WorthOf(const nlohmann::json& board) {
    Worth worth;
    for (const auto& item : board) worth[item["type"].get<std::string>()] += 1L << item["level"].get<int>();
    return worth;
}

// A full board of Wood and Stone pairs, eight Stone waiting for a slot and an auto-merge boost of 60 s.
// Only Stone is counted: the board's countdown adds Wood over the time played and away.
void WriteFullBoardState(const std::filesystem::path& folder) {
    nlohmann::json board = nlohmann::json::array();
    for (int slot = 0; slot < Slots; ++slot)
        board.push_back({{"level", 0}, {"type", slot % 2 ? 2 : 1}, {"slotId", slot}});
    nlohmann::json waiting = nlohmann::json::array();
    for (int i = 0; i < 8; ++i) waiting.push_back({{"level", 0}, {"type", 2}, {"slotId", 0}});
    nlohmann::json entries = {
        {"MergeItemInfosSaveKey", {{"$type", "List<MergeItemInfo>"}, {"$content", board}}},
        {"BoardWaitingItemsSaveKey", {{"$type", "List<MergeItemInfo>"}, {"$content", waiting}}},
        {"OfflineTimerManagerTimerInfos",
         {{"$type", "List<SaveOfflineTimerInfo>"},
          {"$content",
           {{{"timerKey", "AutoMergeOfflineTimerKey"}, {"duration", 60.0}, {"timeRemaining", 60.0}}}}}},
        {"GDPRHasGivenConsentSaveKey", {{"$type", "bool"}, {"$content", true}}},
    };
    std::filesystem::create_directories(folder / "Zelk" / "SaveStates");
    std::ofstream(folder / "Zelk" / "SaveStates" / "FullBoard.txt")
        << nlohmann::json{{"saveStateEntries", entries}}.dump();
}

std::vector<std::string> IslandArguments(const std::filesystem::path& folder, int frames) {
    return {"--headless", "--scene", "Island",     "--frames",     std::to_string(frames),
            "--seed",     "14",      "--data-dir", folder.string()};
}

SummarisedRun PlayIsland(const std::filesystem::path& folder, int frames,
                         std::vector<std::string> extra = {}) {
    auto arguments = IslandArguments(folder, frames);
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunGameWithSummary(arguments, folder / "summary.json");
}

void ExpectOneItemPerSlot(const nlohmann::json& board) {
    EXPECT_LE(board.size(), static_cast<std::size_t>(Slots)) << board.dump();
    std::set<int> slots;
    for (const auto& item : board)
        EXPECT_TRUE(slots.insert(item["slotId"].get<int>()).second) << board.dump();
}

}  // namespace

TEST(BoardKeepsItems, AutoMergeWithItemsWaitingNeverShowsMoreItemsThanSlotsNorLosesOneToAKill) {
    const auto folder = FreshWorkFolder("board-keeps-kill");
    WriteFullBoardState(folder);
    // The state is loaded and saved; its worth is what every later board must add up to.
    auto loaded = PlayIsland(folder, 2, {"--dev", "--load-state", "FullBoard"});
    ASSERT_EQ(loaded.run.exitCode, 0) << loaded.run.output;
    ASSERT_EQ(loaded.summary["board"].size(), static_cast<std::size_t>(Slots)) << loaded.run.output;
    const long expected = WorthOf(loaded.summary["board"])["Stone"] + 8;  // and those waiting

    for (const int frames : {70, 130, 190}) {  // each within a merge and its glide
        SCOPED_TRACE(frames);
        const auto copy = FreshWorkFolder("board-keeps-frames-" + std::to_string(frames));
        std::filesystem::copy(folder, copy, std::filesystem::copy_options::recursive);
        auto run = PlayIsland(copy, frames);
        ASSERT_EQ(run.run.exitCode, 0) << run.run.output;
        ExpectOneItemPerSlot(run.summary["board"]);
    }

    for (const double seconds : {1.0, 2.5}) {
        SCOPED_TRACE(seconds);
        const auto copy =
            FreshWorkFolder("board-keeps-killed-" + std::to_string(static_cast<int>(seconds * 10)));
        std::filesystem::copy(folder, copy, std::filesystem::copy_options::recursive);
        auto killed = RunGameAndKillAfter(IslandArguments(copy, 100000000), seconds);
        ASSERT_EQ(killed.exitCode, 128 + 9) << killed.output;
        // Long enough for the boost (what is left of it) to free a slot for every item still waiting.
        auto after = PlayIsland(copy, 2400);
        ASSERT_EQ(after.run.exitCode, 0) << after.run.output;
        ExpectOneItemPerSlot(after.summary["board"]);
        EXPECT_EQ(WorthOf(after.summary["board"])["Stone"], expected) << after.summary["board"].dump();
    }
}

TEST(BoardKeepsItems, ARunEndedWhileCollectedItemsFlyHasThemAllOnTheBoardAfterTheRestart) {
    for (const int frames : {210, 220, 230}) {  // each while the items fly
        SCOPED_TRACE(frames);
        const auto folder = FreshWorkFolder("board-keeps-flight-" + std::to_string(frames));
        auto fresh = PlayIsland(folder, 2);
        ASSERT_EQ(fresh.run.exitCode, 0) << fresh.run.output;
        const long woodAtStart = WorthOf(fresh.summary["board"])["Wood"];

        auto script = folder / "walk.json";
        std::ofstream(script) << WalkToTree;
        auto played = PlayIsland(folder, frames, {"--input-script", script.string()});
        ASSERT_EQ(played.run.exitCode, 0) << played.run.output;
        long collected = WorthOf(played.summary["board"])["Wood"] - woodAtStart;
        for (const auto& item : played.summary["resourceItems"])
            collected += item["type"] == "Wood" && item["collected"].get<bool>();
        ASSERT_GT(collected, 0) << "the run ends after the first items were collected";

        auto again = PlayIsland(folder, 2);
        ASSERT_EQ(again.run.exitCode, 0) << again.run.output;
        EXPECT_EQ(WorthOf(again.summary["board"])["Wood"], woodAtStart + collected)
            << again.summary["board"].dump();
    }
}
