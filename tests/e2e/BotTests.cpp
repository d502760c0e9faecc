// The game playing itself (--bot) headless, as a player would over an evening's first ten minutes:
// harvesting, collecting, merging, completing the island's quests and claiming, with nothing going wrong, the
// board kept, the next start going on from there, and one seed always playing the same game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::RunGameWithSummary;
using testing_support::SummarisedRun;
using testing_support::Terms;

namespace {

// Headless on the island from a fresh or kept data folder; frames of 1/60 s on a clock that starts at
// the given time and moves with them.
SummarisedRun Play(const std::filesystem::path& folder, int frames, const std::string& clock, bool bot,
                   const std::string& seed = "3") {
    std::filesystem::create_directories(folder);
    std::vector<std::string> arguments = {"--headless",           "--scene", "Island", "--frames",
                                          std::to_string(frames), "--seed",  seed,     "--data-dir",
                                          folder.string(),        "--clock", clock};
    if (bot) arguments.push_back("--bot");
    // The bot answers the terms itself, as a new player would.
    return RunGameWithSummary(arguments, folder / "summary.json", Terms::AsAFreshPlayer);
}

TEST(Bot, TenMinutesOfPlayHarvestMergeCompleteTheQuestsAndClaimAndTheNextStartGoesOnFromThere) {
    auto folder = FreshWorkFolder("bot-ten-minutes");
    // Two minutes before midnight, so the first daily reward opens during the run.
    auto played = Play(folder, 36000, "2024-06-01 23:58:00", true);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.output;
    EXPECT_EQ(played.run.output.find("[error]"), std::string::npos) << played.run.output;
    const auto& bot = played.summary["bot"];
    EXPECT_GE(bot["harvested"].get<int>(), 30) << bot.dump();
    EXPECT_GE(bot["collected"].get<int>(), 60) << bot.dump();
    EXPECT_GE(bot["merges"].get<int>(), 30) << bot.dump();
    EXPECT_EQ(bot["claims"], 1) << bot.dump();
    EXPECT_EQ(bot["quests"], 3) << bot.dump();
    for (const auto& quest : played.summary["quests"]) EXPECT_TRUE(quest["completed"]) << quest.dump();
    EXPECT_EQ(played.summary["dailyReward"][0]["streak"], 1);
    EXPECT_EQ(played.summary["dialog"], nullptr) << "the terms were answered";
    EXPECT_NE(played.summary["player"]["tools"].dump().find("Pickaxe"), std::string::npos)
        << "the pickaxe lying on the island was found";
    ASSERT_FALSE(played.summary["board"].empty());

    // The saved board reads back as it was left; what was still flying to it or waiting for room lands
    // in free slots.
    auto looked = Play(folder, 3, "2024-06-02 00:08:01", false);
    ASSERT_EQ(looked.run.exitCode, 0) << looked.run.output;
    for (const auto& item : played.summary["board"]) {
        bool kept = false;
        for (const auto& now : looked.summary["board"]) kept = kept || now == item;
        EXPECT_TRUE(kept) << item.dump() << " is not on the board after the restart";
    }
    EXPECT_EQ(looked.summary["dailyReward"][0]["streak"], 1);

    // And a second evening's play goes on from it.
    auto again = Play(folder, 3600, "2024-06-02 00:09:00", true);
    ASSERT_EQ(again.run.exitCode, 0) << again.run.output;
    EXPECT_GT(again.summary["bot"]["harvested"].get<int>(), 0);
    EXPECT_NE(again.summary["board"], played.summary["board"]);
    EXPECT_EQ(again.run.output.find("[error]"), std::string::npos) << again.run.output;
}

TEST(Bot, OneSeedPlaysOneGame) {
    auto base = FreshWorkFolder("bot-seed");
    auto first = Play(base / "first", 3000, "2024-06-01 10:00:00", true, "9");
    auto second = Play(base / "second", 3000, "2024-06-01 10:00:00", true, "9");
    ASSERT_EQ(first.run.exitCode, 0) << first.run.output;
    ASSERT_EQ(second.run.exitCode, 0) << second.run.output;
    for (const char* section : {"board", "player", "generators", "resourceItems", "quests", "bot"})
        EXPECT_EQ(first.summary[section], second.summary[section]) << section;
    EXPECT_GT(first.summary["bot"]["harvested"].get<int>(), 0);
}

TEST(Bot, ARecordedBotRunReplaysToTheSameSavedStateTwice) {
    auto base = FreshWorkFolder("bot-replay");
    const auto recording = base / "bot.replay";
    auto recorded = RunGameWithSummary(
        {"--headless", "--scene", "Island", "--frames", "2400", "--bot", "--seed", "5", "--clock",
         "2024-06-01 10:00:00", "--data-dir", (base / "recorded").string(), "--record", recording.string()},
        base / "recorded.json", Terms::AsAFreshPlayer);
    ASSERT_EQ(recorded.run.exitCode, 0) << recorded.run.output;
    ASSERT_GT(recorded.summary["bot"]["harvested"].get<int>(), 0) << "the bot played";
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        auto replayed =
            RunGameWithSummary({"--replay", recording.string(), "--data-dir", (base / name).string()},
                               base / (std::string(name) + ".json"), Terms::AsAFreshPlayer);
        ASSERT_EQ(replayed.run.exitCode, 0) << replayed.run.output;
        EXPECT_EQ(replayed.summary["stateHash"], recorded.summary["stateHash"]);
        EXPECT_EQ(replayed.summary["board"], recorded.summary["board"]);
        EXPECT_EQ(replayed.summary.contains("bot"), false)
            << "a replay plays the recorded input, not the bot";
    }
}

}  // namespace
