// An hour of the bot's play headless, outside ./test (`ctest -L soak`): nothing goes wrong, and the
// process holds no more memory at the end than a tenth above what it held after the first minute.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::RunGameWithSummary;
using testing_support::Terms;

TEST(Soak, AnHourOfBotPlayEndsWithinATenthOfTheMemoryOfItsFirstMinute) {
    auto folder = FreshWorkFolder("soak-hour");
    // 216,000 frames of 1/60 s are an hour of game time.
    auto played =
        RunGameWithSummary({"--headless", "--scene", "Island", "--frames", "216000", "--bot", "--seed", "21",
                            "--clock", "2024-06-01 20:00:00", "--data-dir", folder.string()},
                           folder / "summary.json", Terms::AsAFreshPlayer);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.output;
    EXPECT_EQ(played.run.output.find("[error]"), std::string::npos) << played.run.output;
    const auto& memory = played.summary["memory"];
    ASSERT_TRUE(memory["residentAtOneMinute"].is_number()) << memory.dump();
    const double first = memory["residentAtOneMinute"].get<double>();
    const double last = memory["residentBytes"].get<double>();
    RecordProperty("residentAtOneMinuteMiB", std::to_string(first / (1 << 20)));
    RecordProperty("residentAtEndMiB", std::to_string(last / (1 << 20)));
    EXPECT_LE(last, first * 1.10) << "after a minute " << first / (1 << 20) << " MiB, after an hour "
                                  << last / (1 << 20) << " MiB";
    EXPECT_GT(played.summary["bot"]["harvested"].get<int>(), 200) << played.summary["bot"].dump();
}
