// The island and its board played headless with a gamepad alone, and with the keys alone.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "tests/support/GameProcess.h"

using testing_support::BoardOf;
using testing_support::FreshWorkFolder;

namespace {

testing_support::SummarisedRun Play(const std::filesystem::path& folder, int frames,
                                    const std::vector<std::string>& steps,
                                    std::vector<std::string> extra = {}) {
    std::filesystem::create_directories(folder);
    const auto script = testing_support::WriteInputScript(folder, steps);
    std::vector<std::string> arguments = {
        "--headless", "--scene",       "Island",         "--frames",     std::to_string(frames),
        "--data-dir", folder.string(), "--input-script", script.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return testing_support::RunGameWithSummary(arguments, folder / "summary.json");
}

// A new game's board: wood at 23, 24 and 25, stone at 30 and 31, a level-1 wood at 32, berries at
// 38 and 39 (slots count from the top left, seven to a row).
constexpr const char* NewBoard =
    "23 Wood 0, 24 Wood 0, 25 Wood 0, 30 Stone 0, 31 Stone 0, 32 Wood 1, 38 RedBerry 0, 39 RedBerry 0";

TEST(Gamepad, ABoardMergeWithThePadAloneOrTheKeysAlone) {
    struct Device {
        const char* name;
        std::vector<std::string> steps;
    };
    // Confirm opens the board while nothing has the focus; the first push shows the focus on the
    // middle slot (31), two more take it to the wood at 25; confirm held there picks the wood up, a
    // push left carries it to its twin at 24 and letting go merges the two.
    const Device devices[] = {
        {"pad",
         {R"({"frame": 20, "pad": "south"})", R"({"frame": 40, "pad": "dpadRight"})",
          R"({"frame": 50, "pad": "dpadRight"})", R"({"frame": 60, "pad": "dpadUp"})",
          R"({"frame": 70, "pad": "south", "frames": 40})", R"({"frame": 85, "pad": "dpadLeft"})"}},
        {"pad with the stick on the board",
         {R"({"frame": 20, "pad": "south"})", R"({"frame": 40, "stick": [1, 0], "frames": 2})",
          R"({"frame": 50, "stick": [1, 0.2], "frames": 2})",
          R"({"frame": 60, "stick": [0, 1], "frames": 2})", R"({"frame": 70, "pad": "south", "frames": 40})",
          R"({"frame": 85, "pad": "dpadLeft"})"}},
        // Held, the stick glides the item: at 900 pixels a second six frames carry it 90 pixels, from
        // 25's middle into 24.
        {"pad, dragging with the stick",
         {R"({"frame": 20, "pad": "south"})", R"({"frame": 40, "pad": "dpadRight"})",
          R"({"frame": 50, "pad": "dpadRight"})", R"({"frame": 60, "pad": "dpadUp"})",
          R"({"frame": 70, "pad": "south", "frames": 40})",
          R"({"frame": 85, "stick": [-1, 0], "frames": 6})"}},
        {"keys",
         {R"({"frame": 20, "key": "Return"})", R"({"frame": 40, "key": "RightArrow"})",
          R"({"frame": 50, "key": "RightArrow"})", R"({"frame": 60, "key": "UpArrow"})",
          R"({"frame": 70, "key": "Return", "frames": 40})", R"({"frame": 85, "key": "LeftArrow"})"}},
    };
    for (const auto& device : devices) {
        SCOPED_TRACE(device.name);
        auto run = Play(FreshWorkFolder("gamepad-merge"), 160, device.steps);
        ASSERT_EQ(run.run.exitCode, 0) << run.run.output;
        EXPECT_EQ(BoardOf(run.summary),
                  "23 Wood 0, 24 Wood 1, 30 Stone 0, 31 Stone 0, 32 Wood 1, 38 RedBerry 0, 39 RedBerry 0");
        EXPECT_EQ(run.summary["focus"]["focused"], "Merge Slot") << "the focus went along to 24";
    }
}

TEST(Gamepad, BackClosesTheBoardAndTheFocusFrameShowsInAScreenshot) {
    const auto folder = FreshWorkFolder("gamepad-frame");
    auto opened = Play(folder / "open", 60,
                       {R"({"frame": 20, "pad": "south"})", R"({"frame": 40, "pad": "dpadRight"})"},
                       {"--screenshot", (folder / "focus.png").string()});
    ASSERT_EQ(opened.run.exitCode, 0) << opened.run.output;
    EXPECT_EQ(BoardOf(opened.summary), NewBoard) << "moving the focus moves nothing";
    const auto& frame = opened.summary["focus"]["frame"];
    ASSERT_TRUE(frame.is_array()) << opened.summary["focus"].dump();
    auto picture = engine::LoadTexture(folder / "focus.png");
    ASSERT_TRUE(picture);
    // The frame's edges are drawn white over the board's blue.
    const int x = static_cast<int>(frame[0].get<float>() + frame[2].get<float>() * 0.5f);
    const int bottom = static_cast<int>(frame[1].get<float>() + 2.0f);
    const int top = static_cast<int>(frame[1].get<float>() + frame[3].get<float>() - 3.0f);
    for (int y : {bottom, top}) {
        auto c = picture->GetPixel(x, y).ToColor();
        EXPECT_GT(c.r, 0.9f) << "at " << x << ", " << y;
        EXPECT_GT(c.g, 0.9f);
        EXPECT_GT(c.b, 0.9f);
    }
    auto beside = picture->GetPixel(static_cast<int>(frame[0].get<float>()) - 4, bottom).ToColor();
    EXPECT_LT(beside.r, 0.5f) << "just outside the frame's corner is the board";

    auto closed =
        Play(folder / "closed", 60, {R"({"frame": 20, "pad": "south"})", R"({"frame": 40, "pad": "east"})"});
    bool boardButton = false;
    for (const auto& element : closed.summary["ui"])
        boardButton = boardButton || (element["name"] == "Board Button" && element["interactable"]);
    EXPECT_TRUE(boardButton) << "east went back to the island";
}

// On the island the stick walks the player, as it did before the focus came; the d-pad moves the
// focus there instead.
TEST(Gamepad, OnTheIslandTheStickWalksAndTheDPadFocuses) {
    const auto folder = FreshWorkFolder("gamepad-island");
    auto still = Play(folder / "still", 40, {R"({"frame": 5, "pad": "dpadLeft"})"});
    auto walked = Play(folder / "walked", 40, {R"({"frame": 5, "stick": [0, 1], "frames": 30})"});
    ASSERT_EQ(walked.run.exitCode, 0) << walked.run.output;
    const auto& from = still.summary["player"]["position"];
    const auto& to = walked.summary["player"]["position"];
    EXPECT_GT(
        std::hypot(to[0].get<double>() - from[0].get<double>(), to[2].get<double>() - from[2].get<double>()),
        1.0);
    EXPECT_TRUE(walked.summary["focus"]["focused"].is_null()) << "the stick moved no focus";
    EXPECT_FALSE(still.summary["focus"]["focused"].is_null()) << "the d-pad showed the focus";
}

}  // namespace
