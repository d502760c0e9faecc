#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::RunGame;

namespace {

// "offline timer Boost: 598.000 s left" as the number, or none when the run reported no such timer.
std::optional<std::string> SecondsLeft(const std::string& output, const std::string& key) {
    const std::string label = "offline timer " + key + ": ";
    auto at = output.find(label);
    if (at == std::string::npos) return std::nullopt;
    at += label.size();
    return output.substr(at, output.find(' ', at) - at);
}

// One second of play (60 frames of 1/60 s) on a clock that starts where it is told and moves with the
// frames; quitting saves.
testing_support::GameRun PlayOneSecond(const std::filesystem::path& folder, const std::string& clock,
                                       std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--headless",    "--frames", "60", "--data-dir",
                                          folder.string(), "--clock",  clock};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunGame(arguments);
}

TEST(IdleTime, AnOfflineTimerIsShortenedByExactlyTheTimeTheGameWasClosed) {
    auto saved = FreshWorkFolder("idle-saved");
    auto first =
        PlayOneSecond(saved, "2024-06-01 12:00:00", {"--dev", "--start-offline-timer", "Boost", "600"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(SecondsLeft(first.output, "Boost"), "599.000") << first.output;

    // The last save was at 12:00:01; each start below plays one more second.
    struct Case {
        const char* clock;
        std::optional<std::string> left;
    };
    const Case cases[] = {
        {"2024-06-01 12:00:01", "598.000"},     // back at once
        {"2024-06-01 12:05:01", "298.000"},     // five minutes away
        {"2024-06-01 12:10:00", std::nullopt},  // away for all 599 s: completed during the start
        {"2024-06-01 11:00:01", "4198.000"},    // the clock was set back an hour: an hour longer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        auto folder = FreshWorkFolder("idle-restart");
        std::filesystem::copy(saved, folder, std::filesystem::copy_options::recursive);
        auto run = PlayOneSecond(folder, c.clock);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(SecondsLeft(run.output, "Boost"), c.left) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    }
}

TEST(IdleTime, StartingAnOfflineTimerFromTheCommandLineNeedsTheDevelopmentBuild) {
    auto folder = FreshWorkFolder("idle-no-dev");
    auto run = PlayOneSecond(folder, "2024-06-01 12:00:00", {"--start-offline-timer", "Boost", "600"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--dev"), std::string::npos) << run.output;
    EXPECT_NE(PlayOneSecond(folder, "June the first").exitCode, 0);
}

}  // namespace
