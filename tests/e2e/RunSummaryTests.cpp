// The end-of-run summary file that tests and tools read: its members and what they say.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::RunGame;

TEST(RunSummary, NamesTheSceneFramesScreenBoardAndEveryReceiverOnScreen) {
    auto folder = FreshWorkFolder("summary-shape");
    auto file = folder / "summary.json";
    auto run = RunGame({"--headless", "--frames", "7", "--data-dir", folder.string(), "--screen", "600x900",
                        "--summary-json", file.string()});
    // Fatal, since parsing a summary that was never written would throw and hide the run's own
    // output.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto summary = nlohmann::ordered_json::parse(std::ifstream(file));

    std::vector<std::string> members;
    for (const auto& [key, value] : summary.items()) members.push_back(key);
    // Guards the begin() + 5 below. Further members may follow the five, but these must come first
    // and in this order, which ordered_json keeps as read.
    ASSERT_GE(members.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(members.begin(), members.begin() + 5),
              (std::vector<std::string>{"scene", "frames", "screen", "board", "ui"}));
    EXPECT_EQ(summary["scene"], "Board");
    EXPECT_EQ(summary["frames"], 7);
    EXPECT_EQ(summary["screen"], nlohmann::json::array({600, 900}));

    // Items are listed by slot, from 23 at index 0 to 39 at index 7. Two ordered_json objects are
    // equal only if their members also stand in the same order, so type, level, slotId is checked
    // too.
    ASSERT_EQ(summary["board"].size(), 8u);
    EXPECT_EQ(summary["board"][0], nlohmann::ordered_json({{"type", "Wood"}, {"level", 0}, {"slotId", 23}}));
    EXPECT_EQ(summary["board"][7],
              nlohmann::ordered_json({{"type", "RedBerry"}, {"level", 0}, {"slotId", 39}}));

    int slots = 0;
    std::set<std::string> buttons;
    for (const auto& element : summary["ui"]) {
        ASSERT_TRUE(element.contains("name") && element.contains("kind") && element.contains("rect") &&
                    element.contains("visible") && element.contains("interactable"))
            << element.dump();
        ASSERT_EQ(element["rect"].size(), 4u);
        if (element["kind"] == "slot") ++slots;
        if (element["kind"] == "button") buttons.insert(element["name"].get<std::string>());
    }
    // Empty slots count as well: the board has 63 slots while just 8 hold an item.
    EXPECT_EQ(slots, 63);
    EXPECT_TRUE(buttons.contains("Boost Button"));
    // The item panel is closed, so its close button is not listed.
    EXPECT_FALSE(buttons.contains("Close"));
}

// The folder "missing" is never created, so the summary's path cannot be opened. The run has to
// report that through its exit code as well as its output.
TEST(RunSummary, AFileThatCannotBeWrittenFailsTheRun) {
    auto folder = FreshWorkFolder("summary-unwritable");
    auto run = RunGame({"--headless", "--frames", "2", "--data-dir", folder.string(), "--summary-json",
                        (folder / "missing" / "summary.json").string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("run summary was not written"), std::string::npos) << run.output;
}

TEST(RunSummary, ScreenSizesThatAreNotSizesAreRefused) {
    auto folder = FreshWorkFolder("summary-bad-screen");
    // One way of being wrong each: no height, a zero width, a negative height, a third part, and
    // no digits.
    for (const char* bad : {"640", "0x480", "640x-1", "640x480x2", "axb"}) {
        auto run = RunGame({"--headless", "--frames", "1", "--data-dir", folder.string(), "--screen", bad});
        EXPECT_NE(run.exitCode, 0) << bad;
        EXPECT_NE(run.output.find("WIDTHxHEIGHT"), std::string::npos) << bad << ": " << run.output;
    }
}
