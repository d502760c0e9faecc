#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::RunGameWithSummary;

namespace {

// The seconds the offline timer had left as the run ended, or none when no such timer ran.
std::optional<double> SecondsLeft(const nlohmann::json& summary, const std::string& key) {
    if (!summary.is_object() || !summary.contains("offlineTimers") || !summary["offlineTimers"].contains(key))
        return std::nullopt;
    return summary["offlineTimers"][key].get<double>();
}

// One second of play (60 frames of 1/60 s) on a clock that starts where it is told and moves with the
// frames; quitting saves. The summary goes beside the saves.
testing_support::SummarisedRun PlayOneSecond(const std::filesystem::path& folder, const std::string& clock,
                                             std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--headless",    "--frames", "60", "--data-dir",
                                          folder.string(), "--clock",  clock};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunGameWithSummary(arguments, folder / "summary.json");
}

TEST(IdleTime, AnOfflineTimerIsShortenedByExactlyTheTimeTheGameWasClosed) {
    auto saved = FreshWorkFolder("idle-saved");
    auto first =
        PlayOneSecond(saved, "2024-06-01 12:00:00", {"--dev", "--start-offline-timer", "Boost", "600"});
    ASSERT_EQ(first.run.exitCode, 0) << first.run.output;
    EXPECT_EQ(SecondsLeft(first.summary, "Boost"), 599.0) << first.summary.dump();

    // The last save was at 12:00:01; each start below plays one more second.
    struct Case {
        const char* clock;
        std::optional<double> left;  // seconds
    };
    const Case cases[] = {
        {"2024-06-01 12:00:01", 598.0},         // back at once
        {"2024-06-01 12:05:01", 298.0},         // five minutes away
        {"2024-06-01 12:10:00", std::nullopt},  // away for all 599 s: completed during the start
        {"2024-06-01 11:00:01", 4198.0},        // the clock was set back an hour: an hour longer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        auto folder = FreshWorkFolder("idle-restart");
        std::filesystem::copy(saved, folder, std::filesystem::copy_options::recursive);
        auto [run, summary] = PlayOneSecond(folder, c.clock);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(SecondsLeft(summary, "Boost"), c.left) << summary.dump();
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    }
}

TEST(IdleTime, StartingAnOfflineTimerFromTheCommandLineNeedsTheDevelopmentBuild) {
    auto folder = FreshWorkFolder("idle-no-dev");
    auto run = PlayOneSecond(folder, "2024-06-01 12:00:00", {"--start-offline-timer", "Boost", "600"}).run;
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--dev"), std::string::npos) << run.output;
    EXPECT_NE(PlayOneSecond(folder, "June the first").run.exitCode, 0);
}

}  // namespace
