// The merge board played headless through pointer input fed from a script, as a player's taps and
// drags would arrive, and read back from the board in the run's summary.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "tests/support/GameProcess.h"

using testing_support::BoardOf;
using testing_support::FreshWorkFolder;
using testing_support::GameRun;
using testing_support::RunGameWithSummary;
using testing_support::SummarisedRun;

namespace {

// Each item as "slot type level", in slot order.
const std::string NewGameBoard =
    "23 Wood 0, 24 Wood 0, 25 Wood 0, 30 Stone 0, 31 Stone 0, 32 Wood 1, 38 RedBerry 0, 39 RedBerry 0";

std::filesystem::path WriteScript(const std::filesystem::path& folder, const std::string& steps) {
    auto path = folder / "input.json";
    std::ofstream(path) << "{\"steps\": [" << steps << "]}";
    return path;
}

// A run whose summary goes beside its saves.
SummarisedRun Play(const std::filesystem::path& folder, int frames, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--headless", "--frames", std::to_string(frames), "--data-dir",
                                          folder.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunGameWithSummary(arguments, folder / "summary.json");
}

void ExpectClean(const SummarisedRun& played) {
    const GameRun& run = played.run;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
}

TEST(MergeBoard, ANewGameStartsWithTheDefaultItems) {
    auto run = Play(FreshWorkFolder("board-new"), 5);
    ExpectClean(run);
    EXPECT_EQ(run.summary["scene"], "Board") << run.summary.dump();
    EXPECT_EQ(BoardOf(run.summary), NewGameBoard);
}

TEST(MergeBoard, TheSpawnCountdownPutsANewItemInTheFirstFreeSlot) {
    // The countdown is 60 s: 3,700 frames of 1/60 s see one spawn.
    auto run = Play(FreshWorkFolder("board-spawn"), 3700);
    ExpectClean(run);
    EXPECT_EQ(BoardOf(run.summary),
              "0 Wood 0, 23 Wood 0, 24 Wood 0, 25 Wood 0, 30 Stone 0, 31 Stone 0, 32 Wood 1, 38 RedBerry 0, "
              "39 RedBerry 0");
}

TEST(MergeBoard, DragsMergeSwapAndGlideHomeAndTheBoardIsKeptExactly) {
    auto folder = FreshWorkFolder("board-drag");
    auto script =
        WriteScript(folder,
                    // Wood 0 onto its twin: one Wood 1 in the target's slot.
                    R"({"frame": 10, "drag": {"from": {"slot": 23}, "to": {"slot": 24}, "frames": 12}},)"
                    // Wood 0 onto Stone 0: they trade places.
                    R"({"frame": 40, "drag": {"from": {"slot": 25}, "to": {"slot": 30}, "frames": 12}},)"
                    // A berry let go far below the board goes back to its own slot.
                    R"({"frame": 80, "drag": {"from": {"slot": 38}, "to": [270, 40], "frames": 12}},)"
                    // Wood 1 onto an empty slot: it moves there.
                    R"({"frame": 120, "drag": {"from": {"slot": 32}, "to": {"slot": 46}, "frames": 12}})");
    const std::string played =
        "24 Wood 1, 25 Stone 0, 30 Wood 0, 31 Stone 0, 38 RedBerry 0, 39 RedBerry 0, 46 Wood 1";
    auto first = Play(folder, 200, {"--input-script", script.string()});
    ExpectClean(first);
    EXPECT_EQ(BoardOf(first.summary), played);

    // Quitting saved it: the next start shows the same board, moved slots and all.
    auto second = Play(folder, 5);
    ExpectClean(second);
    EXPECT_EQ(BoardOf(second.summary), played);
}

TEST(MergeBoard, TimeAwayGrantsOneItemForEachWholeSpawnPeriod) {
    auto folder = FreshWorkFolder("board-away");
    // One second of play from 12:00:00 saves at 12:00:01.
    auto first = Play(folder, 60, {"--clock", "2024-06-01 12:00:00"});
    ExpectClean(first);
    EXPECT_EQ(BoardOf(first.summary), NewGameBoard);
    // Back 150 s later: 150 / 60 = 2.5, which rounds to the even 2.
    auto second = Play(folder, 5, {"--clock", "2024-06-01 12:02:31"});
    ExpectClean(second);
    EXPECT_EQ(BoardOf(second.summary),
              "0 Wood 0, 1 Wood 0, 23 Wood 0, 24 Wood 0, 25 Wood 0, 30 Stone 0, 31 Stone 0, 32 Wood 1, "
              "38 RedBerry 0, 39 RedBerry 0");
}

// A tap on the Wood 1 opens its panel; a Wood 0 is then held over its twin. The last frame is drawn
// mid-drag: the twin's slot lit, the panel showing the branch's name and its turning model.
TEST(MergeBoard, TheScreenshotShowsItemsTheHighlightAndTheInfoPanel) {
    auto folder = FreshWorkFolder("board-screenshot");
    auto script = WriteScript(
        folder, R"({"frame": 3, "tap": {"slot": 32}},)"
                R"({"frame": 20, "drag": {"from": {"slot": 23}, "to": {"slot": 24}, "frames": 10}})");
    auto picture = folder / "board.png";
    auto run = Play(folder, 31, {"--input-script", script.string(), "--screenshot", picture.string()});
    ExpectClean(run);
    auto texture = engine::LoadTexture(picture);
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->Width(), 540);
    ASSERT_EQ(texture->Height(), 960);
    // Rows count from the bottom in textures; the probes below count from the top, as the picture shows.
    auto at = [&](int x, int yFromTop) {
        return texture->GetPixel(x, texture->Height() - 1 - yFromTop).ToColor();
    };
    auto count = [&](int x0, int y0, int x1, int y1, auto&& test) {
        int found = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y) found += test(at(x, y));
        return found;
    };
    auto green = [](engine::Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; };
    // The board is 7 by 9 slots of 68 pixels at this size; slot 24 is the fourth of the fourth row, and
    // its bottom right corner is clear of the item and its badge.
    EXPECT_GT(count(292, 430, 300, 438, green), 50) << "the slot under the dragged twig is lit";
    EXPECT_EQ(count(30, 170, 90, 230, green), 0) << "a free slot far away is not";
    auto red = [](engine::Color c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; };
    EXPECT_GT(count(240, 520, 300, 580, red), 60) << "the berry in slot 38";
    auto panel = *engine::Color::FromHex("#0A1424");
    auto nearPanel = [&](engine::Color c) {
        return std::abs(c.r - panel.r) < 0.06f && std::abs(c.g - panel.g) < 0.06f &&
               std::abs(c.b - panel.b) < 0.06f;
    };
    EXPECT_TRUE(nearPanel(at(500, 945))) << "the info panel is open";
    auto gold = [](engine::Color c) { return c.r > 0.85f && c.g > 0.65f && c.b < 0.6f; };
    EXPECT_GT(count(170, 815, 330, 855, gold), 40) << "the item's name";
    // The preview's background is a dark blue; the branch's bark is brown.
    auto bark = [](engine::Color c) { return c.r > 0.25f && c.r > c.g && c.g > c.b + 0.05f; };
    EXPECT_GT(count(30, 820, 150, 940, bark), 150) << "the branch's model in the preview";
}

// The same board in a landscape window: the whole layout shows, centred, with the panel open below
// the board; where to look comes from the run's own summary of what is on screen.
TEST(MergeBoard, TheLandscapeScreenshotShowsTheWholeBoardAndThePanel) {
    auto folder = FreshWorkFolder("board-screenshot-landscape");
    auto script = WriteScript(folder, R"({"frame": 3, "tap": {"slot": 32}})");
    auto picture = folder / "board.png";
    // Past the scene's opening fade (0.3 s), so the picture shows the board's own colours.
    auto run =
        Play(folder, 32,
             {"--input-script", script.string(), "--screenshot", picture.string(), "--screen", "1280x720"});
    ExpectClean(run);
    auto texture = engine::LoadTexture(picture);
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->Width(), 1280);
    ASSERT_EQ(texture->Height(), 720);
    const auto& summary = run.summary;
    auto rectOf = [&](const std::string& name, int slotId = -1) {
        for (const auto& element : summary["ui"])
            if (element["name"] == name && (slotId < 0 || element.value("slotId", -1) == slotId))
                return std::array<float, 4>{element["rect"][0], element["rect"][1], element["rect"][2],
                                            element["rect"][3]};
        return std::array<float, 4>{0, 0, 0, 0};
    };
    // Summary rects and texture rows both count from the bottom.
    auto count = [&](const std::array<float, 4>& r, auto&& test) {
        int found = 0;
        for (int x = static_cast<int>(r[0]); x < static_cast<int>(r[0] + r[2]); ++x)
            for (int y = static_cast<int>(r[1]); y < static_cast<int>(r[1] + r[3]); ++y)
                found += test(texture->GetPixel(x, y).ToColor());
        return found;
    };
    auto red = [](engine::Color c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; };
    auto berry = rectOf("Merge Slot", 38);
    ASSERT_GT(berry[2], 40.0f) << "slot 38 is listed at a usable size";
    EXPECT_GT(count(berry, red), 30) << "the berry in slot 38";
    EXPECT_EQ(count(rectOf("Merge Slot", 0), red), 0) << "the empty first slot";
    auto orange = [](engine::Color c) { return c.r > 0.85f && c.g > 0.5f && c.g < 0.75f && c.b < 0.2f; };
    auto boost = rectOf("Boost Button");
    EXPECT_GT(count(boost, orange), static_cast<int>(boost[2] * boost[3] * 0.5f)) << "the boost button";
    auto panel = rectOf("Info Panel");
    ASSERT_GT(panel[3], 60.0f);
    EXPECT_GE(panel[1], 0.0f);
    auto gold = [](engine::Color c) { return c.r > 0.85f && c.g > 0.65f && c.b < 0.6f; };
    EXPECT_GT(count(panel, gold), 40) << "the item's name in the open panel";
    // Left and right of the centred column is only the background.
    EXPECT_EQ(count({0, 0, 200, 720}, red) + count({0, 0, 200, 720}, gold), 0);
}

TEST(MergeBoard, BadInputScriptsAreRefusedBeforeTheGameStarts) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"frame": 3, "wave": [1, 2]})", "expected \"tap\", \"drag\""},
        {R"({"frame": 3, "key": "w"})", "a key is named as the engine names it"},
        {R"({"frame": 3, "key": "W", "frames": 0})", "\"frames\" is a number of 1 or more"},
        {R"({"frame": 3, "stick": [1]})", "a stick is [x, y]"},
        {R"({"frame": 3, "text": 5})", "a text is a string"},
    };
    auto folder = FreshWorkFolder("board-bad-script");
    for (const auto& [step, message] : cases) {
        SCOPED_TRACE(step);
        auto script = WriteScript(folder, step);
        auto run = Play(folder, 5, {"--input-script", script.string()}).run;
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    }
}

}  // namespace
