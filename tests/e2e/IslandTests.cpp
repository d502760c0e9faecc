// The island played through headless: walking, harvesting, collecting, and what reaches the board.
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

using testing_support::FreshWorkFolder;

namespace {

// Where things are on the shipped island (world x, z).
constexpr const char* NearTree = R"({"x": -3.5, "z": 2.0})";       // the tree at (-3.5, 3.2)
// The walk targets are JSON objects whose closing brace must be the last character, because WalkTo
// inserts before it.
constexpr const char* OverTreeItems = R"({"x": -4.5, "z": 3.5})";  // its burst lands around it
constexpr const char* OverTreeItemsToo = R"({"x": -2.5, "z": 3.8})";
constexpr const char* NearStone = R"({"x": 7.3, "z": 2.6})";  // the stone deposit at (8.5, 3.0)
constexpr const char* AtPickaxe = R"({"x": 4.0, "z": 6.5})";

// Builds one step of the input script. The frame count goes inside the point's object, just before
// its brace: WalkTo(230, AtPickaxe, 200) gives {"frame": 230, "walkTo": {"x": 4.0, "z": 6.5,
// "frames": 200}}.
std::string WalkTo(int frame, const char* point, int frames) {
    std::string step = std::string(R"({"frame": )") + std::to_string(frame) + R"(, "walkTo": )" + point;
    step.insert(step.size() - 1, ", \"frames\": " + std::to_string(frames));
    return step + "}";
}

using IslandRun = testing_support::SummarisedRun;

IslandRun PlayIsland(const std::filesystem::path& folder, int frames, const std::vector<std::string>& steps,
                     std::vector<std::string> extra = {}) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> arguments = {"--headless",           "--scene", "Island", "--frames",
                                          std::to_string(frames), "--seed",  "14",     "--data-dir",
                                          folder.string()};
    if (!steps.empty()) {
        const auto script = testing_support::WriteInputScript(folder, steps);
        arguments.insert(arguments.end(), {"--input-script", script.string()});
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return testing_support::RunGameWithSummary(arguments, folder / "summary.json");
}

int CountOnBoard(const nlohmann::json& summary, const std::string& type, int level) {
    int count = 0;
    // Each comparison adds 0 or 1. The level has to match too, so wood merged to level 1 is not
    // counted as level 0.
    for (const auto& item : summary["board"]) count += item["type"] == type && item["level"] == level;
    return count;
}

// Finds a generator by kind and by its place on the ground. Indexes 0 and 2 are x and z; the
// height is left out, and 0.1 absorbs rounding. The result is a null JSON value when nothing
// matches.
nlohmann::json GeneratorNear(const nlohmann::json& summary, const std::string& kind, float x, float z) {
    for (const auto& generator : summary["generators"])
        if (generator["kind"] == kind && std::abs(generator["position"][0].get<float>() - x) < 0.1f &&
            std::abs(generator["position"][2].get<float>() - z) < 0.1f)
            return generator;
    return nullptr;
}

}  // namespace

TEST(Island, ATreeHarvestedToTheEndPutsThreeWoodOnTheBoardAndGrowsBackAMinuteLaterAlsoWhileClosed) {
    auto folder = FreshWorkFolder("island-tree");
    auto fresh = PlayIsland(folder / "fresh", 3, {});
    ASSERT_EQ(fresh.run.exitCode, 0) << fresh.run.output;
    const int woodAtStart = CountOnBoard(fresh.summary, "Wood", 0);
    EXPECT_EQ(fresh.summary["player"]["tools"], nlohmann::json::array({"Hands", "Axe"}))
        << "a new game's tools";

    // 800 frames are 13.3 s on a clock that starts at noon and moves with the frames.
    auto played = PlayIsland(
        folder / "game", 800,
        {WalkTo(10, NearTree, 300), WalkTo(420, OverTreeItems, 200), WalkTo(560, OverTreeItemsToo, 200)},
        {"--clock", "2024-06-01 12:00:00"});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.output;
    auto tree = GeneratorNear(played.summary, "Tree", -3.5f, 3.2f);
    ASSERT_FALSE(tree.is_null());
    EXPECT_TRUE(tree["depleted"]);
    EXPECT_EQ(tree["health"], 0);
    EXPECT_EQ(CountOnBoard(played.summary, "Wood", 0), woodAtStart + 3) << played.summary["board"].dump();
    for (const auto& item : played.summary["resourceItems"])
        EXPECT_NE(item["type"], "Wood") << "every burst wood was collected and has flown to the board";

    const float wait = tree["regrowsIn"].get<float>();
    EXPECT_GT(wait, 45.0f) << "felled a few seconds before the end, it waits most of its minute";
    EXPECT_LE(wait, 60.0f);

    // Back after seven seconds away: still growing back, the wait shorter by the time away.
    auto again = PlayIsland(folder / "game", 3, {}, {"--clock", "2024-06-01 12:00:20"});
    ASSERT_EQ(again.run.exitCode, 0) << again.run.output;
    EXPECT_EQ(again.summary["board"], played.summary["board"]);
    auto waiting = GeneratorNear(again.summary, "Tree", -3.5f, 3.2f);
    EXPECT_TRUE(waiting["depleted"]);
    EXPECT_NEAR(waiting["regrowsIn"].get<float>(), wait - 7.0f, 1.5f);

    // Back five minutes later: it stood up again while the game was closed.
    auto later = PlayIsland(folder / "game", 3, {}, {"--clock", "2024-06-01 12:05:00"});
    ASSERT_EQ(later.run.exitCode, 0) << later.run.output;
    auto standing = GeneratorNear(later.summary, "Tree", -3.5f, 3.2f);
    EXPECT_FALSE(standing["depleted"]) << standing.dump();
    EXPECT_EQ(standing["health"], 3);
    EXPECT_EQ(later.run.output.find("[error]"), std::string::npos) << later.run.output;
}

// Near a stone deposit without the pickaxe its bubble shows (pure white over the island) and it is
// not struck; with the pickaxe from the island it is struck to the end, and the pickaxe is kept.
TEST(Island, AStoneDepositWaitsForThePickaxe) {
    auto folder = FreshWorkFolder("island-stone");
    auto countWhite = [](const std::filesystem::path& picture) {
        auto texture = engine::LoadTexture(picture);
        if (!texture) return -1;
        // In a picture 960 high the band covers rows 320 to 767, counted from the bottom.
        int white = 0;
        // The middle band of the screen, clear of the HUD's text and button.
        for (int y = texture->Height() / 3; y < texture->Height() * 4 / 5; ++y)
            for (int x = 0; x < texture->Width(); ++x) {
                auto c = texture->GetPixel(x, y).ToColor();
                // All three channels must pass 0.98, so 250 of 255 still counts as white and 249
                // does not. Pale colors of the scene are kept out that way.
                white += c.r > 0.98f && c.g > 0.98f && c.b > 0.98f;
            }
        return white;
    };

    auto without = PlayIsland(folder / "without", 240, {WalkTo(10, NearStone, 200)},
                              {"--screenshot", (folder / "without.png").string()});
    ASSERT_EQ(without.run.exitCode, 0) << without.run.output;
    auto stone = GeneratorNear(without.summary, "StoneDeposit", 8.5f, 3.0f);
    // Health 4 is the untouched value, so one strike would already show here.
    EXPECT_EQ(stone["health"], 4) << "not struck";
    EXPECT_TRUE(without.summary["player"]["equipped"].is_null());
    EXPECT_GT(countWhite(folder / "without.png"), 400) << "the pickaxe bubble over the stone";

    // The player visits the stone first without the tool, then fetches the pickaxe and comes back.
    // The last walk has until frame 600, which leaves 300 frames for striking the stone down.
    auto with =
        PlayIsland(folder / "with", 900,
                   {WalkTo(10, NearStone, 200), WalkTo(230, AtPickaxe, 200), WalkTo(400, NearStone, 200)},
                   {"--screenshot", (folder / "with.png").string()});
    ASSERT_EQ(with.run.exitCode, 0) << with.run.output;
    EXPECT_EQ(with.summary["player"]["tools"], nlohmann::json::array({"Hands", "Axe", "Pickaxe"}));
    EXPECT_TRUE(GeneratorNear(with.summary, "StoneDeposit", 8.5f, 3.0f)["depleted"]);
    // The limit is not zero, so a few stray white pixels don't fail the test.
    EXPECT_LT(countWhite(folder / "with.png"), 100) << "no bubble once the pickaxe is found";

    // No steps are given, so the pickaxe can only come from the save.
    auto later = PlayIsland(folder / "with", 3, {});
    EXPECT_EQ(later.summary["player"]["tools"], nlohmann::json::array({"Hands", "Axe", "Pickaxe"}))
        << "found tools are kept";
}

// Caught mid-flight: the player beside the spent tree, wood flying to the board button with its
// trail, the HUD's joystick and the button with its count.
TEST(Island, TheScreenshotShowsThePlayerGeneratorsTheHudAndItemsInFlight) {
    auto folder = FreshWorkFolder("island-screenshot");
    // The tree's three items wait out their pick-up delay together, so they fly together: one picture
    // while they fly, one once they have landed and the badge counts them.
    auto picture = folder / "island.png";
    auto landedPicture = folder / "landed.png";
    auto shot =
        PlayIsland(folder / "flying", 215, {WalkTo(10, NearTree, 300)}, {"--screenshot", picture.string()});
    ASSERT_EQ(shot.run.exitCode, 0) << shot.run.output;
    auto landed = PlayIsland(folder / "landed", 250, {WalkTo(10, NearTree, 300)},
                             {"--screenshot", landedPicture.string()});
    ASSERT_EQ(landed.run.exitCode, 0) << landed.run.output;
    int flying = 0;
    for (const auto& item : shot.summary["resourceItems"]) flying += item["collected"].get<bool>();
    ASSERT_GE(flying, 1) << "an item is on its way to the board";
    auto texture = engine::LoadTexture(picture);
    auto landedTexture = engine::LoadTexture(landedPicture);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(landedTexture);
    ASSERT_EQ(texture->Width(), 540);
    ASSERT_EQ(texture->Height(), 960);
    // Texture rows count from the bottom, as the summary's rects do.
    auto countIn = [](const auto& image, float x0, float y0, float w, float h, auto&& test) {
        int found = 0;
        for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + w); ++x)
            for (int y = static_cast<int>(y0); y < static_cast<int>(y0 + h); ++y)
                found += test(image->GetPixel(x, y).ToColor());
        return found;
    };
    auto count = [&](float x0, float y0, float w, float h, auto&& test) {
        return countIn(texture, x0, y0, w, h, test);
    };
    std::array<float, 4> button{};
    for (const auto& element : shot.summary["ui"])
        if (element["name"] == "Board Button")
            for (int i = 0; i < 4; ++i) button[i] = element["rect"][i];
    ASSERT_GT(button[2], 60.0f);
    auto yellow = [](engine::Color c) { return c.r > 0.9f && c.g > 0.7f && c.g < 0.85f && c.b < 0.35f; };
    EXPECT_GT(count(button[0], button[1], button[2], button[3], yellow), button[2] * button[3] * 0.4f)
        << "the board button";
    auto badge = [](engine::Color c) { return c.r > 0.75f && c.g < 0.35f && c.b < 0.3f; };
    EXPECT_GT(countIn(landedTexture, button[0] + button[2] - 40, button[1] + button[3] - 40, 60, 60, badge),
              100)
        << "its count of items waiting";
    auto shirt = [](engine::Color c) { return c.b > 0.55f && c.r < 0.4f && c.b > c.g + 0.1f; };
    EXPECT_GT(count(170, 380, 200, 240, shirt), 150) << "the player in the middle of the view";
    auto sparkle = [](engine::Color c) { return c.r > 0.9f && c.g > 0.8f && c.b > 0.35f && c.b < 0.8f; };
    EXPECT_GT(count(170, 380, 200, 400, sparkle), 10) << "the flight's trail";
    auto grass = [](engine::Color c) { return c.g > c.r + 0.1f && c.g > c.b + 0.15f; };
    EXPECT_GT(count(0, 0, 540, 960, grass), 540 * 960 / 3) << "the island fills the view";
    auto knob = [](engine::Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    EXPECT_GT(count(170, 60, 200, 200, knob), 1500) << "the joystick's knob";
}

// Escape closes what is on top: the item panel over the board first, then the board itself, which
// leaves the player on the island with the board button back.
TEST(Island, EscapeClosesTheItemPanelFirstThenTheBoard) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> buttons;  // the HUD and board buttons on screen at the end
        bool itemPanelOpen;
    };
    const std::string openBoard = R"({"frame": 5, "tap": [470, 880]})";
    const std::string tapItem = R"({"frame": 15, "tap": {"slot": 32}})";
    const std::vector<Case> cases = {
        {"board-open", {openBoard}, {"Daily Button", "Boost Button", "Back Button"}, false},
        {"item-shown", {openBoard, tapItem}, {"Daily Button", "Boost Button", "Close", "Back Button"}, true},
        {"item-closed",
         {openBoard, tapItem, R"({"frame": 30, "key": "Escape"})"},
         {"Daily Button", "Boost Button", "Back Button"},
         false},
        {"board-closed",
         {openBoard, tapItem, R"({"frame": 30, "key": "Escape"})", R"({"frame": 40, "key": "Escape"})"},
         {"Board Button", "Settings Button"},
         false},
    };
    for (const Case& c : cases) {
        auto result = PlayIsland(FreshWorkFolder(std::string("island-escape-") + c.name), 50, c.steps);
        ASSERT_EQ(result.run.exitCode, 0) << c.name << "\n" << result.run.output;
        std::vector<std::string> buttons;
        bool itemPanel = false;
        for (const auto& element : result.summary["ui"]) {
            if (element["kind"] == "button") buttons.push_back(element["name"]);
            if (element["kind"] == "panel" && element["name"] == "Info Panel") itemPanel = true;
        }
        EXPECT_EQ(buttons, c.buttons) << c.name;
        EXPECT_EQ(itemPanel, c.itemPanelOpen) << c.name;
    }
}

// The shore holds: twenty seconds of walking straight out from the start in any of four directions
// ends on the beach, not in the sea.
TEST(Island, TwentySecondsOfWalkingInAnyDirectionEndsOnLand) {
    auto folder = FreshWorkFolder("island-shore");
    struct Way {
        const char* name;
        float x, y;  // the stick: x right, y up (world +z)
    };
    for (const Way& way : {Way{"east", 1, 0}, Way{"west", -1, 0}, Way{"north", 0, 1}, Way{"south", 0, -1}}) {
        const std::string walk = R"({"frame": 5, "walk": {"x": )" + std::to_string(way.x) + R"(, "y": )" +
                                 std::to_string(way.y) + R"(, "frames": 1200}})";
        auto run = PlayIsland(folder / way.name, 1210, {walk});
        ASSERT_EQ(run.run.exitCode, 0) << run.run.output;
        const auto& at = run.summary["player"]["position"];
        const float x = at[0].get<float>(), y = at[1].get<float>(), z = at[2].get<float>();
        // The coast lies 22 m out, give or take 3.2 m of its wobble; the sea's surface is at 0.
        EXPECT_LT(std::hypot(x, z), 25.2f) << way.name;
        EXPECT_GT(std::hypot(x, z - -2.0f), 15.0f) << way.name << ": it should have walked to the beach";
        EXPECT_GT(y, 0.0f) << way.name << ": standing in the sea";
    }
}
