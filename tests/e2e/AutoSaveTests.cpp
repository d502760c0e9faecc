// A run that is killed keeps what was played up to a few seconds before the kill.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::RunGame;
using testing_support::RunGameAndKillAfter;

TEST(AutoSave, AMergeSurvivesAKillThreeSecondsLater) {
    auto folder = FreshWorkFolder("autosave-kill");
    auto script = folder / "input.json";
    std::ofstream(script)
        << R"({"steps": [{"frame": 10, "drag": {"from": {"slot": 23}, "to": {"slot": 24}, "frames": 12}}]})";
    // Frames enough to outlast the kill by far.
    auto killed = RunGameAndKillAfter({"--headless", "--frames", "100000000", "--data-dir", folder.string(),
                                       "--input-script", script.string()},
                                      3.0);
    ASSERT_EQ(killed.exitCode, 128 + 9) << "the run was killed, not ended: " << killed.output;

    auto summaryFile = folder / "summary.json";
    auto next = RunGame({"--headless", "--frames", "2", "--data-dir", folder.string(), "--summary-json",
                         summaryFile.string()});
    ASSERT_EQ(next.exitCode, 0) << next.output;
    auto summary = nlohmann::json::parse(std::ifstream(summaryFile));
    // Spawns of the time played fill free slots; the merge's Wood 1 in slot 24 is what a new game lacks.
    bool merged = false;
    for (const auto& item : summary["board"])
        if (item["slotId"] == 24) merged = item["type"] == "Wood" && item["level"] == 1;
    EXPECT_TRUE(merged) << summary["board"].dump();
}
