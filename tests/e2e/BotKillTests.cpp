// The island killed at random moments while the bot plays it, round after round on one data folder:
// every restart loads cleanly, the store is never found damaged, and the board holds only what a
// player could have had, never less than the start of the round had.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::RunGameAndKillAfter;
using testing_support::RunGameWithSummary;
using testing_support::Terms;

namespace {

constexpr int Rounds = 20;
constexpr int Slots = 63;  // the board's 7 by 9

// Merging two items of a level into one of the next keeps this sum, and collecting only adds to it,
// so it can only shrink when an item is lost.
double Worth(const nlohmann::json& board) {
    double worth = 0.0;
    for (const auto& item : board) worth += std::ldexp(1.0, item["level"].get<int>());
    return worth;
}

bool AnyDamagedStore(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

TEST(BotKill, KilledAtRandomMomentsTheGameComesBackWithEveryItemItHadSaved) {
    auto folder = FreshWorkFolder("bot-kill");
    std::mt19937 random(20270103);
    std::uniform_real_distribution<double> moment(0.3, 2.5);  // seconds into a round
    double worthBefore = 0.0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto killed =
            RunGameAndKillAfter({"--headless", "--scene", "Island", "--frames", "100000000", "--bot",
                                 "--seed", std::to_string(round), "--data-dir", folder.string()},
                                moment(random), Terms::AsAFreshPlayer);
        ASSERT_EQ(killed.exitCode, 128 + 9) << "the run ended before the kill: " << killed.output;

        auto restarted = RunGameWithSummary(
            {"--headless", "--scene", "Island", "--frames", "3", "--data-dir", folder.string()},
            folder / "summary.json", Terms::AsAFreshPlayer);
        ASSERT_EQ(restarted.run.exitCode, 0) << restarted.run.output;
        EXPECT_EQ(restarted.run.output.find("[error]"), std::string::npos) << restarted.run.output;
        EXPECT_FALSE(AnyDamagedStore(folder)) << "the store was found damaged";
        const auto& board = restarted.summary["board"];
        ASSERT_TRUE(board.is_array());
        EXPECT_LE(board.size(), static_cast<std::size_t>(Slots));
        std::set<int> slots;
        for (const auto& item : board)
            EXPECT_TRUE(slots.insert(item["slotId"].get<int>()).second)
                << "two items in slot " << item["slotId"];
        const double worth = Worth(board);
        EXPECT_GE(worth, worthBefore) << "an item saved before the round is gone: " << board.dump();
        worthBefore = worth;
    }
}

}  // namespace
