// The island's first minutes played headless: the daily reward's first claim, and what a dialog holds
// still while it waits for an answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::SummarisedRun;
using testing_support::Terms;

namespace {

// Plays the island once with the folder as the data folder, so calling again with the same folder
// continues the saved game. By default the terms count as accepted; a test that wants the terms
// dialog passes Terms::AsAFreshPlayer.
SummarisedRun Play(const std::filesystem::path& folder, int frames, const std::string& steps,
                   std::vector<std::string> extra = {}, Terms terms = Terms::Accepted) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> arguments = {"--headless",           "--scene", "Island", "--frames",
                                          std::to_string(frames), "--seed",  "14",     "--data-dir",
                                          folder.string()};
    if (!steps.empty()) {
        auto script = folder / "script.json";
        std::ofstream(script) << R"({"steps": [)" << steps << "]}";
        arguments.insert(arguments.end(), {"--input-script", script.string()});
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return testing_support::RunGameWithSummary(arguments, folder / "summary.json", terms);
}

// Returns a copy of the first element with this name, which stays usable apart from the summary.
// When there is none, nullptr becomes a JSON null, so callers test is_null() before they read the
// rect.
nlohmann::json Named(const nlohmann::json& summary, const std::string& name) {
    for (const auto& element : summary["ui"])
        if (element["name"] == name) return element;
    return nullptr;
}

// The rect holds x, y, width and height, and the tap goes to its middle: [100, 40, 60, 20] is
// tapped at 130, 50.
std::string TapOn(int frame, const nlohmann::json& element) {
    const auto& rect = element["rect"];
    const float x = rect[0].get<float>() + rect[2].get<float>() / 2;
    const float y = rect[1].get<float>() + rect[3].get<float>() / 2;
    return R"({"frame": )" + std::to_string(frame) + R"(, "tap": [)" + std::to_string(x) + ", " +
           std::to_string(y) + "]}";
}

int CountOnBoard(const nlohmann::json& summary, const std::string& type, int level) {
    int count = 0;
    for (const auto& item : summary["board"]) count += item["type"] == type && item["level"] == level;
    return count;
}

// Keeps the summary's order, on which the pickaxe test relies when it takes the first pickup.
std::vector<std::string> ToolsLyingOut(const nlohmann::json& summary) {
    std::vector<std::string> tools;
    for (const auto& pickup : summary["toolPickups"]) tools.push_back(pickup["tool"].get<std::string>());
    return tools;
}

}  // namespace

// A button's place is known once a run has shown it, so the test goes forward in stages: one run
// finds the board button, the next the daily button, the next the claim button, and the last taps
// all three.
TEST(IslandFirstMinutes, TheFirstDailyRewardClaimPutsItsItemsOnTheBoard) {
    auto folder = FreshWorkFolder("island-daily");
    // A new game's reward opens at the next midnight; a minute later little has spawned meanwhile.
    auto first = Play(folder / "first", 3, "", {"--clock", "2024-06-01 23:59:00"});
    ASSERT_EQ(first.run.exitCode, 0) << first.run.output;
    ASSERT_EQ(first.summary["dailyReward"].size(), 1u);
    EXPECT_EQ(first.summary["dailyReward"][0]["saveKey"], "DailyReward");
    EXPECT_EQ(first.summary["dailyReward"][0]["streak"], 0);
    EXPECT_EQ(first.summary["dailyReward"][0]["claimable"], false);
    // Kept from before the claim, to be compared with what the board gains from it.
    const auto reward = first.summary["dailyReward"][0]["reward"];
    ASSERT_FALSE(reward.empty()) << "the first claim gives something";
    const auto board = Named(first.summary, "Board Button");
    ASSERT_FALSE(board.is_null());
    // Both later stages start from the same save. Taking a copy for each keeps the runs that just
    // look from changing the game in which the claim is made.
    std::filesystem::copy(folder / "first", folder / "looked", std::filesystem::copy_options::recursive);
    std::filesystem::copy(folder / "first", folder / "claimed", std::filesystem::copy_options::recursive);

    const std::vector<std::string> midnight = {"--clock", "2024-06-02 00:00:30"};
    auto looked = Play(folder / "looked", 30, TapOn(5, board), midnight);
    ASSERT_EQ(looked.run.exitCode, 0) << looked.run.output;
    EXPECT_EQ(looked.summary["dailyReward"][0]["claimable"], true);
    const auto daily = Named(looked.summary, "Daily Button");
    ASSERT_FALSE(daily.is_null()) << "the board is open";
    // Runs on in the folder the previous run used, with the clock set back to the same half minute
    // past midnight.
    auto opened = Play(folder / "looked", 30, TapOn(5, board) + ", " + TapOn(15, daily), midnight);
    const auto claim = Named(opened.summary, "Claim Button");
    ASSERT_FALSE(claim.is_null()) << "the daily panel is open";
    ASSERT_TRUE(claim["interactable"].get<bool>());

    // The taps are ten frames apart, so each panel has time to open before the next tap, and 35
    // frames remain after the claim.
    auto claimed = Play(folder / "claimed", 60,
                        TapOn(5, board) + ", " + TapOn(15, daily) + ", " + TapOn(25, claim), midnight);
    ASSERT_EQ(claimed.run.exitCode, 0) << claimed.run.output;
    EXPECT_EQ(claimed.summary["dailyReward"][0]["streak"], 1);
    EXPECT_EQ(claimed.summary["dailyReward"][0]["claimable"], false);
    for (const auto& item : reward) {
        const std::string type = item["type"];
        const int level = item["level"];
        int given = 0;
        // A reward may hold the same item more than once. With two of one type and level, given is
        // 2 on both passes, and the board must show two more of it.
        for (const auto& other : reward) given += other["type"] == type && other["level"] == level;
        // The comparison is with the run at the same clock, not the one before midnight, so that
        // items spawned between the two clocks are not taken for reward.
        EXPECT_EQ(CountOnBoard(claimed.summary, type, level),
                  CountOnBoard(looked.summary, type, level) + given)
            << type << " " << level;
    }
    // The total must grow by exactly the reward's size, which also catches items of other kinds
    // appearing or vanishing.
    EXPECT_EQ(claimed.summary["board"].size(), looked.summary["board"].size() + reward.size());
}

TEST(IslandFirstMinutes, KeysTheStickAndTheJoystickMoveNothingBehindTheTermsDialog) {
    auto folder = FreshWorkFolder("island-modal");
    // An idle run of the same length gives the position to compare with, so any settling of the
    // player without input is already in it.
    auto still = Play(folder / "still", 100, "", {}, Terms::AsAFreshPlayer);
    ASSERT_EQ(still.run.exitCode, 0) << still.run.output;
    ASSERT_TRUE(still.summary.contains("dialog")) << "a fresh player is asked about the terms";
    const auto start = still.summary["player"]["position"];

    const std::vector<std::pair<const char*, std::string>> tries = {
        {"keys", R"({"frame": 10, "key": "W", "frames": 80})"},
        {"gamepad stick", R"({"frame": 10, "stick": [1, 0], "frames": 80})"},
        {"on-screen joystick", R"({"frame": 10, "walk": {"x": -1.0, "y": 0.0, "frames": 80}})"},
        {"Escape, then keys",
         R"({"frame": 5, "key": "Escape", "frames": 2}, {"frame": 10, "key": "S", "frames": 80})"},
    };
    for (const auto& [what, steps] : tries) {
        // Names the input being tried in the message of any failure inside the loop.
        SCOPED_TRACE(what);
        // Each try gets its own folder, named after its label, so none starts from the state
        // another one left.
        auto run = Play(folder / what, 100, steps, {}, Terms::AsAFreshPlayer);
        ASSERT_EQ(run.run.exitCode, 0) << run.run.output;
        EXPECT_TRUE(run.summary.contains("dialog")) << "the terms wait for an answer";
        // Axes 0 and 2 are x and z, the ground plane; height is not compared.
        for (int axis : {0, 2})
            EXPECT_NEAR(run.summary["player"]["position"][axis].get<float>(), start[axis].get<float>(),
                        0.01f);
    }
    // Accepted, the same keys walk.
    auto walked = Play(folder / "accepted", 100, R"({"frame": 10, "key": "W", "frames": 80})");
    // The counterpart to the loop: the same W step moves the player more than one unit along z
    // once the terms are accepted, so standing still above is the dialog's doing and not a script
    // without effect.
    EXPECT_GT(walked.summary["player"]["position"][2].get<float>(), start[2].get<float>() + 1.0f);
}

TEST(IslandFirstMinutes, APickedUpPickaxeIsKeptAndNotLaidOutAgainAfterARestart) {
    auto folder = FreshWorkFolder("island-pickaxe");
    auto fresh = Play(folder, 3, "");
    ASSERT_EQ(fresh.run.exitCode, 0) << fresh.run.output;
    // The sword lies by the enemy camp, far from the pickaxe's way.
    ASSERT_EQ(ToolsLyingOut(fresh.summary), (std::vector<std::string>{"Pickaxe", "Sword"}));
    const auto& at = fresh.summary["toolPickups"][0]["position"];
    const std::string walk = R"({"frame": 5, "walkTo": {"x": )" + std::to_string(at[0].get<float>()) +
                             R"(, "z": )" + std::to_string(at[2].get<float>()) + R"(, "frames": 400}})";
    // All three runs share one folder, so this one continues the first and the last loads what
    // this one saved. The walk is allowed 400 frames, but the run ends at 300.
    auto found = Play(folder, 300, walk);
    ASSERT_EQ(found.run.exitCode, 0) << found.run.output;
    EXPECT_EQ(found.summary["player"]["tools"], nlohmann::json::array({"Hands", "Axe", "Pickaxe"}));
    EXPECT_EQ(ToolsLyingOut(found.summary), std::vector<std::string>{"Sword"});

    // Without input and in five frames the player cannot fetch the pickaxe anew, so having it here
    // means it came from the save.
    auto again = Play(folder, 5, "");
    EXPECT_EQ(again.summary["player"]["tools"], nlohmann::json::array({"Hands", "Axe", "Pickaxe"}));
    EXPECT_EQ(ToolsLyingOut(again.summary), std::vector<std::string>{"Sword"})
        << "a kept tool does not lie on the island again";
}
