// The settings over the island, played headless: what they switch, what a restart keeps, how they
// close and how they quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::SummarisedRun;

namespace {

// Plays the Island scene in the given folder and returns the run with its summary. Calling it
// again with the same folder acts as a restart on the saves left there, while another folder gives
// another player.
SummarisedRun PlayIsland(const std::filesystem::path& folder, int frames,
                         const std::vector<std::string>& steps) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> arguments = {"--headless",           "--scene",    "Island",       "--frames",
                                          std::to_string(frames), "--data-dir", folder.string()};
    // Without steps no script is passed, and the run is just the game left alone for its frames.
    if (!steps.empty()) {
        const auto script = testing_support::WriteInputScript(folder, steps);
        arguments.insert(arguments.end(), {"--input-script", script.string()});
    }
    return testing_support::RunGameWithSummary(arguments, folder / "summary.json");
}

// A tap at the middle of the named element as the summary's ui shows it.
std::string TapOn(const nlohmann::json& summary, const std::string& name, int frame) {
    for (const auto& element : summary["ui"])
        if (element["name"] == name) {
            // The rect is x, y, width and height, so [100, 200, 60, 40] at frame 5 becomes a tap
            // at 130, 220. The step is returned as text, ready for PlayIsland.
            const auto& r = element["rect"];
            const float x = r[0].get<float>() + r[2].get<float>() * 0.5f;
            const float y = r[1].get<float>() + r[3].get<float>() * 0.5f;
            return "{\"frame\": " + std::to_string(frame) + ", \"tap\": [" + std::to_string(x) + ", " +
                   std::to_string(y) + "]}";
        }
    // The test is marked as failed, and the step returned is still valid JSON so the script stays
    // readable.
    ADD_FAILURE() << name << " is not on screen: " << summary["ui"].dump();
    return "{\"frame\": " + std::to_string(frame) + ", \"tap\": [0, 0]}";
}

// False has two meanings here: the element is listed but takes no click, or it is not in the ui at
// all.
bool Interactable(const nlohmann::json& summary, const std::string& name) {
    for (const auto& element : summary["ui"])
        if (element["name"] == name) return element["interactable"].get<bool>();
    return false;
}

// Where the gear and the settings' buttons are, from a run that opens the settings.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of each test's own: CTest runs the tests of this fixture side by side.
        auto folder = FreshWorkFolder(std::string("settings-look-") +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Three frames without input are enough to list the island's ui, where the gear is found.
        // The second run taps it and ends with the settings open. A fatal failure in SetUp keeps
        // the test body from running.
        auto island = PlayIsland(folder / "island", 3, {});
        ASSERT_EQ(island.run.exitCode, 0) << island.run.output;
        openSettings = TapOn(island.summary, "Settings Button", 5);
        auto open = PlayIsland(folder / "open", 12, {openSettings});
        ASSERT_EQ(open.run.exitCode, 0) << open.run.output;
        ASSERT_TRUE(open.summary["settings"]["open"]) << open.summary["settings"].dump();
        opened = open.summary;
    }
    // The step that taps the gear at frame 5. Steps that need the settings open come at frame 15
    // or later.
    std::string openSettings;
    // The summary of the run that ended with the settings open. Tests take button positions from
    // it for runs of their own, which relies on the layout being the same in each run.
    nlohmann::json opened;
};

// Four runs in one folder: untouched, music switched off, restarted, and both buttons tapped. The
// summary gives each switch next to its volume, 0.0 when on and -80.0 when off, so both must
// agree.
TEST_F(SettingsTest, MusicSwitchedOffStaysOffAfterARestartAndSoundStaysOn) {
    const auto folder = FreshWorkFolder("settings-music");
    auto fresh = PlayIsland(folder, 3, {});
    ASSERT_EQ(fresh.run.exitCode, 0) << fresh.run.output;
    EXPECT_EQ(fresh.summary["settings"]["music"], true) << "a new player hears the music";
    EXPECT_EQ(fresh.summary["settings"]["musicVolume"], 0.0);

    EXPECT_TRUE(Interactable(fresh.summary, "Settings Button"));
    for (const auto& name :
         {"Music Button", "Sound Button", "Full Screen Button", "Quit Button", "Close Button"})
        EXPECT_TRUE(Interactable(opened, name)) << name << " is in ui and takes a click";
    EXPECT_FALSE(Interactable(opened, "Board Button")) << "the shade keeps clicks off the island";

    // The tap on the music comes ten frames after the gear's, when the panel is up to receive it.
    auto switched = PlayIsland(folder, 30, {openSettings, TapOn(opened, "Music Button", 15)});
    ASSERT_EQ(switched.run.exitCode, 0) << switched.run.output;
    EXPECT_EQ(switched.summary["settings"]["music"], false);
    EXPECT_EQ(switched.summary["settings"]["musicVolume"], -80.0) << "through ToggleMusic";

    // No steps this time, so music being off can only come from what the run before saved.
    auto restarted = PlayIsland(folder, 3, {});
    ASSERT_EQ(restarted.run.exitCode, 0) << restarted.run.output;
    EXPECT_EQ(restarted.summary["settings"]["music"], false) << "kept between runs";
    EXPECT_EQ(restarted.summary["settings"]["musicVolume"], -80.0);
    EXPECT_EQ(restarted.summary["settings"]["sound"], true);
    EXPECT_EQ(restarted.summary["settings"]["sfxVolume"], 0.0);

    // The same tap on the music now turns it on, because it starts off. The sound, which starts
    // on, goes off, so the two switches are seen to move independently.
    auto back = PlayIsland(
        folder, 30, {openSettings, TapOn(opened, "Music Button", 15), TapOn(opened, "Sound Button", 20)});
    EXPECT_EQ(back.summary["settings"]["music"], true);
    EXPECT_EQ(back.summary["settings"]["musicVolume"], 0.0);
    EXPECT_EQ(back.summary["settings"]["sound"], false);
    EXPECT_EQ(back.summary["settings"]["sfxVolume"], -80.0) << "through ToggleSfx";
}

TEST_F(SettingsTest, TheSettingsCloseEveryWayAPanelDoes) {
    struct Case {
        const char* label;
        std::string close;
    };
    // Each entry is a whole input step at frame 15, played after the gear's tap at frame 5. The
    // first needs the button's position from the opened summary, the others are fixed text.
    const Case cases[] = {
        {"the close button", TapOn(opened, "Close Button", 15)},
        {"escape", R"({"frame": 15, "key": "Escape"})"},
        {"the pad's back button", R"({"frame": 15, "pad": "east"})"},
        {"a tap outside the window", R"({"frame": 15, "tap": [20, 20]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto run = PlayIsland(FreshWorkFolder("settings-close"), 30, {openSettings, c.close});
        ASSERT_EQ(run.run.exitCode, 0) << run.run.output;
        EXPECT_EQ(run.summary["settings"]["open"], false);
        // The open flag alone would not show that the shade is gone, so a button of the island
        // must take clicks again.
        EXPECT_TRUE(Interactable(run.summary, "Board Button")) << "the island is back";
    }
    // A tap inside the window but on no button leaves it open.
    const auto& window = [&] {
        // The lambda returns a copy of the rect, and the reference it is bound to keeps that copy
        // alive to the end of the test.
        for (const auto& element : opened["ui"])
            if (element["name"] == "Settings Window") return element["rect"];
        return nlohmann::json::array({0, 0, 0, 0});
    }();
    // Ten units in from the window's top left corner, so a window at 40, 60 is tapped at 50, 70.
    const std::string inside = "{\"frame\": 15, \"tap\": [" + std::to_string(window[0].get<float>() + 10.0f) +
                               ", " + std::to_string(window[1].get<float>() + 10.0f) + "]}";
    auto kept = PlayIsland(FreshWorkFolder("settings-kept"), 30, {openSettings, inside});
    EXPECT_EQ(kept.summary["settings"]["open"], true);
}

// Quitting from the settings takes the way every quit takes (the platform's quit event), whose quit
// save OneGameAndQuitTests pins.
TEST_F(SettingsTest, QuitEndsTheRunAsAPlayersQuitDoes) {
    // 600 frames are asked for and the tap comes at frame 15, so a count under 30 can only mean
    // that the button ended the run.
    auto run =
        PlayIsland(FreshWorkFolder("settings-quit"), 600, {openSettings, TapOn(opened, "Quit Button", 15)});
    ASSERT_EQ(run.run.exitCode, 0) << run.run.output;
    EXPECT_LT(run.summary["frames"].get<int>(), 30) << "the run ended at the quit";
}

}  // namespace
