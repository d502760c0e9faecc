// The island's quests played through headless: walking into a spot shows its panel, the go button
// completes the quest with what the board holds, and walking out hides the panel again.
#include <gtest/gtest.h>

#include <array>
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

// The quest spots of resources/Data/Quests.json (world x, z), and a point away from all of them.
constexpr const char* AtCampfire = R"({"x": -2.5, "z": 0.5})";
// These texts must end with the closing brace, because WalkTo inserts the frame count just before
// the last character.
constexpr const char* AtStoneOven = R"({"x": 4.5, "z": 1.0})";
constexpr const char* AwayFromQuests = R"({"x": 0.5, "z": -5.0})";

// Frames: walking to a spot takes under three seconds from the start; the completion follows a
// press by 1.5 s.
constexpr int Arrived = 200;
// The go button is pressed at frame 200, so a run of 300 frames leaves the completion 100 frames.
constexpr int Completed = Arrived + 100;

// Puts "frames" into the point's own object: {"x": 4.5, "z": 1.0} becomes {"x": 4.5, "z": 1.0,
// "frames": 180}. A walk begun at frame 5 is over by 185, before Arrived.
std::string WalkTo(int frame, const char* point) {
    return std::string(R"({"frame": )") + std::to_string(frame) + R"(, "walkTo": )" +
           std::string(point).insert(std::string(point).size() - 1, ", \"frames\": 180") + "}";
}

std::string Tap(int frame, const std::array<float, 2>& at) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "tap": [)" + std::to_string(at[0]) + ", " +
           std::to_string(at[1]) + "]}";
}

// Plays the island once from the given steps, with the folder as the data folder. The tests here
// give each run a new folder, so a later stage repeats the earlier steps from a new game instead
// of loading a save.
testing_support::SummarisedRun Play(const std::filesystem::path& folder, int frames,
                                    const std::vector<std::string>& steps,
                                    std::vector<std::string> extra = {}) {
    std::filesystem::create_directories(folder);
    const auto script = testing_support::WriteInputScript(folder, steps);
    std::vector<std::string> arguments = {
        "--headless", "--scene",    "Island",        "--frames",       std::to_string(frames), "--seed",
        "14",         "--data-dir", folder.string(), "--input-script", script.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return testing_support::RunGameWithSummary(arguments, folder / "summary.json");
}

// The pointer leads into the summary and holds as long as that summary lives unchanged; nullptr
// means that no such element is listed, which the tests read as the panel being away.
const nlohmann::json* Element(const nlohmann::json& summary, const std::string& name) {
    for (const auto& element : summary["ui"])
        if (element["name"] == name) return &element;
    return nullptr;
}

std::array<float, 2> CentreOf(const nlohmann::json& element) {
    return {element["rect"][0].get<float>() + element["rect"][2].get<float>() / 2,
            element["rect"][1].get<float>() + element["rect"][3].get<float>() / 2};
}

const nlohmann::json& Quest(const nlohmann::json& summary, const std::string& name) {
    for (const auto& quest : summary["quests"])
        if (quest["name"] == name) return quest;
    // A reference is returned, so the value for a missing quest must outlive the call, hence
    // static. It is a JSON null, which the first test rules out with is_object() before it reads
    // any field.
    static const nlohmann::json none;
    return none;
}

}  // namespace

TEST(IslandQuest, WalkingIntoASpotShowsItsQuestTheGoButtonCompletesItAndWalkingOutHidesIt) {
    auto folder = FreshWorkFolder("island-quest");
    // A new game's board holds what the campfire asks for.
    auto before = Play(folder / "arrive", Arrived, {WalkTo(5, AtCampfire)});
    ASSERT_EQ(before.run.exitCode, 0) << before.run.output;
    const auto& campfire = Quest(before.summary, "Campfire");
    ASSERT_TRUE(campfire.is_object()) << before.summary["quests"].dump();
    EXPECT_FALSE(campfire["completed"]);
    EXPECT_NEAR(campfire["position"][0].get<float>(), -2.5f, 1e-3f);
    EXPECT_EQ(campfire["requirements"].size(), 3u);
    for (const auto& requirement : campfire["requirements"])
        EXPECT_TRUE(requirement["present"]) << requirement;
    // This run ends at the very frame at which the next one taps, so the button's place is
    // measured as it will be when pressed.
    const auto* go = Element(before.summary, "Go Button");
    ASSERT_NE(go, nullptr) << "the panel shows once the player stands in the spot";
    EXPECT_TRUE((*go)["visible"]);
    EXPECT_TRUE((*go)["interactable"]);
    ASSERT_NE(Element(before.summary, "Close Button"), nullptr);

    const std::vector<std::string> pressGo = {WalkTo(5, AtCampfire), Tap(Arrived, CentreOf(*go))};
    auto done = Play(folder / "complete", Completed, pressGo);
    ASSERT_EQ(done.run.exitCode, 0) << done.run.output;
    EXPECT_TRUE(Quest(done.summary, "Campfire")["completed"]);
    EXPECT_FALSE(Quest(done.summary, "Stone Oven")["completed"]);
    // Comparing the whole board also catches an item wrongly taken or added. These are eight
    // items, the same number the test with missing items expects.
    EXPECT_EQ(
        testing_support::BoardOf(done.summary),
        "0 YellowBerry 0, 1 YellowBerry 0, 2 PurpleBerry 0, 24 Wood 0, 25 Wood 0, 30 Stone 0, 31 Stone 0, "
        "39 RedBerry 0")
        << "the quest took its Wood 1, one Wood 0 and one RedBerry 0, and gave its reward";
    EXPECT_TRUE(Quest(done.summary, "Stone Oven")["open"]) << "the next quest of the chain stands";
    EXPECT_FALSE(Quest(done.summary, "Campfire")["open"]) << "a done quest takes no one in";
    for (const auto& requirement : Quest(done.summary, "Campfire")["requirements"])
        if (requirement["type"] == "Wood" && requirement["level"] == 1) {
            // The quest took the Wood 1, and the board above holds no other. The other two
            // requirements are not checked, since Wood 0 and RedBerry 0 are still on the board and
            // may rightly read as present.
            EXPECT_FALSE(requirement["present"]);
        }

    // Replays the completion and then walks off at frame 300. The run ends at 450, before the
    // walk's 180 frames are used up, so the player must have left the spot and the panel must be
    // gone by then.
    auto left = Play(folder / "leave", Completed + 150,
                     {WalkTo(5, AtCampfire), Tap(Arrived, CentreOf(*go)), WalkTo(Completed, AwayFromQuests)});
    ASSERT_EQ(left.run.exitCode, 0) << left.run.output;
    EXPECT_EQ(Element(left.summary, "Go Button"), nullptr) << "the panel slid away and its buttons with it";
    EXPECT_EQ(Element(left.summary, "Close Button"), nullptr);
    EXPECT_TRUE(Quest(left.summary, "Campfire")["completed"]);

    // Escape sends the panel up as its close button does, with the player still in the spot.
    auto escaped =
        Play(folder / "escape", Arrived + 40,
             {WalkTo(5, AtCampfire), R"({"frame": )" + std::to_string(Arrived) + R"(, "key": "Escape"})"});
    ASSERT_EQ(escaped.run.exitCode, 0) << escaped.run.output;
    EXPECT_EQ(Element(escaped.summary, "Go Button"), nullptr);
    // Closing the panel must not count as pressing its go button.
    EXPECT_FALSE(Quest(escaped.summary, "Campfire")["completed"]);
}

TEST(IslandQuest, TheGoButtonWithItemsMissingCompletesNothingAndTakesNothing) {
    auto folder = FreshWorkFolder("island-quest-missing");
    // The stone oven stands once the campfire, the first quest of the chain, is done.
    auto arrived = Play(folder / "arrive", Arrived, {WalkTo(5, AtStoneOven)});
    ASSERT_EQ(arrived.run.exitCode, 0) << arrived.run.output;
    EXPECT_FALSE(Quest(arrived.summary, "Stone Oven")["open"]) << "not before the campfire";
    EXPECT_EQ(Element(arrived.summary, "Go Button"), nullptr);
    // The oven's panel does not show yet, so the go button's place is taken from the campfire's
    // panel and used for both taps below. That relies on both quests showing the button in the
    // same place.
    auto atCampfire = Play(folder / "campfire", Arrived, {WalkTo(5, AtCampfire)});
    const auto* go = Element(atCampfire.summary, "Go Button");
    ASSERT_NE(go, nullptr);

    // Frame 520: the walk to the oven starts at 320 and is over by 500, which leaves 20 frames for
    // the panel before the tap.
    constexpr int AtOven = Completed + 220;
    const std::vector<std::string> steps = {WalkTo(5, AtCampfire), Tap(Arrived, CentreOf(*go)),
                                            WalkTo(Completed + 20, AtStoneOven), Tap(AtOven, CentreOf(*go))};
    // Leaves 100 frames after the press, as many as the campfire gets to complete, so a completion
    // of the oven would have shown by the end.
    auto pressed = Play(folder / "press", AtOven + 100, steps);
    ASSERT_EQ(pressed.run.exitCode, 0) << pressed.run.output;
    EXPECT_TRUE(Quest(pressed.summary, "Campfire")["completed"]);
    EXPECT_FALSE(Quest(pressed.summary, "Stone Oven")["completed"]);
    // The campfire is completed in this run too, so the board is compared with what that quest
    // leaves and not with a new game's.
    EXPECT_EQ(pressed.summary["board"].size(), 8u)
        << "the five the campfire left and its three, all still there";
}

// A player with only a gamepad: the left stick walks to the campfire, the d-pad moves the focus onto
// the quest's Go button and the south button presses it.
TEST(IslandQuest, TheCampfireIsCompletedWithTheGamepadAlone) {
    auto folder = FreshWorkFolder("island-quest-pad");
    // From the start (0, -2) the campfire (-2.5, 0.5) lies 3.5 m away up and to the left: 48 frames of
    // the stick held that way.
    const std::vector<std::string> walk = {R"({"frame": 5, "stick": [-0.707, 0.707], "frames": 48})",
                                           R"({"frame": 120, "pad": "dpadDown"})",
                                           R"({"frame": 128, "pad": "dpadDown"})"};
    // Stops at frame 135, after the second d-pad press at 128 and just before the south button's
    // frame 136, to show where the focus is when the button goes down.
    auto focused = Play(folder / "focus", 135, walk);
    ASSERT_EQ(focused.run.exitCode, 0) << focused.run.output;
    // Fatal, because the south button acts on whatever has the focus; with another element
    // focused, the run below would say nothing about the quest.
    ASSERT_EQ(focused.summary["focus"]["focused"], "Go Button") << focused.summary["focus"].dump();

    // The same steps are replayed in a new folder, so the focus ends up where the run above found
    // it.
    auto steps = walk;
    steps.push_back(R"({"frame": 136, "pad": "south"})");
    auto done = Play(folder / "done", 136 + 140, steps);
    ASSERT_EQ(done.run.exitCode, 0) << done.run.output;
    EXPECT_TRUE(Quest(done.summary, "Campfire")["completed"]);
    // The exact array shows that the campfire is done and no other quest with it.
    EXPECT_EQ(done.summary["progress"]["questsDone"], nlohmann::json::array({"Campfire"}));
    EXPECT_EQ(done.run.output.find("[error]"), std::string::npos) << done.run.output;
}

TEST(IslandQuest, TheScreenshotShowsTheQuestPanelWithItsNameItemsAndGoButton) {
    auto folder = FreshWorkFolder("island-quest-shot");
    auto picture = folder / "quest.png";
    auto shot = Play(folder, Arrived, {WalkTo(5, AtCampfire)}, {"--screenshot", picture.string()});
    ASSERT_EQ(shot.run.exitCode, 0) << shot.run.output;
    // The summary's rects are used below as pixel coordinates in this picture, so the two must
    // share scale and origin.
    auto texture = engine::LoadTexture(picture);
    ASSERT_TRUE(texture);
    // Counts the pixels in a rectangle that pass the test. The edges are cut to whole numbers and
    // the far ones are left out: x0 20 with w 60 covers columns 20 to 79.
    auto count = [&](float x0, float y0, float w, float h, auto&& test) {
        int found = 0;
        for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + w); ++x)
            for (int y = static_cast<int>(y0); y < static_cast<int>(y0 + h); ++y)
                found += test(texture->GetPixel(x, y).ToColor());
        return found;
    };
    const auto* go = Element(shot.summary, "Go Button");
    const auto* close = Element(shot.summary, "Close Button");
    ASSERT_NE(go, nullptr);
    ASSERT_NE(close, nullptr);
    const float gx = (*go)["rect"][0], gy = (*go)["rect"][1], gw = (*go)["rect"][2], gh = (*go)["rect"][3];
    auto green = [](engine::Color c) { return c.g > 0.75f && c.r > 0.45f && c.r < 0.65f && c.b < 0.45f; };
    // Half the area is enough, since the button's lettering and edges have other colours.
    EXPECT_GT(count(gx, gy, gw, gh, green), gw * gh * 0.5f) << "the go button";
    // The panel's cream card, left of the go button, between its bottom and the close button's top.
    const float top = (*close)["rect"][1].get<float>() + (*close)["rect"][3].get<float>();
    auto cream = [](engine::Color c) { return c.r > 0.9f && c.g > 0.85f && c.b > 0.65f && c.b < 0.85f; };
    EXPECT_GT(count(20, gy, gx - 20, top - gy, cream), (gx - 20) * (top - gy) * 0.3f) << "the quest card";
    auto ink = [](engine::Color c) { return c.r < 0.25f && c.g < 0.25f && c.b < 0.25f; };
    // Looks in the top 60 rows of the card, where the name stands. The dark pixels are few, so a
    // plain count is asked for and not a share of the area.
    EXPECT_GT(count(20, top - 60, gx - 20, 60, ink), 80) << "the quest's name";
    // Red below 0.45 separates these marks from the go button's green, which needs red above 0.45,
    // so no pixel can pass both tests.
    auto presentMark = [](engine::Color c) { return c.g > 0.75f && c.r < 0.45f && c.b < 0.45f; };
    // The strip reaches 20 pixels below and above the go button's height but stops at its left
    // edge, so it covers the items' row beside the button.
    EXPECT_GT(count(20, gy - 20, gx - 20, gh + 40, presentMark), 200) << "the present marks of the items";
}
