// The settings on the shipped island: what they switch on the live mixer and screen, and what they
// hold still behind them.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/hud/BoardPanel.h"
#include "game/hud/SettingsPanel.h"
#include "game/presentation/AudioManager.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

class SettingsPanelTest : public testing_support::ShippedSceneTest<> {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Island");
        auto found = AllOf<SettingsPanel>();
        // The tests drive one panel directly; a second one in the scene would make it unclear
        // which panel they speak for.
        ASSERT_EQ(found.size(), 1u);
        settings = found.front();
    }
    static float Decibels(const char* parameter) {
        // 1.0 is a level no test expects, so a failed read cannot pass for a real one. The check
        // is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
        float level = 1.0f;
        EXPECT_TRUE(AudioManager::Instance()->mixer->GetFloat(parameter, level));
        return level;
    }

    SettingsPanel* settings = nullptr;
};

TEST_F(SettingsPanelTest, MusicSwitchedOffStaysSilentWhileTheBoardDucksAndComesBackAtFullLevel) {
    settings->ToggleMusic();
    EXPECT_EQ(Decibels("MusicVolume"), -80.0f);
    // Opening ducks the music and closing lifts the duck. Lifting it must return to the
    // switched-off level of -80 dB and not to 0 dB.
    BoardPanel::Instance()->Open();
    BoardPanel::Instance()->Close();
    EXPECT_EQ(Decibels("MusicVolume"), -80.0f) << "the board's duck does not bring it back";
    settings->ToggleMusic();
    EXPECT_EQ(Decibels("MusicVolume"), 0.0f);
    // Music is back on at this point, so the two groups now differ: -80 dB for the effects and 0
    // dB for the music.
    settings->ToggleSound();
    EXPECT_EQ(Decibels("SFXVolume"), -80.0f);
    EXPECT_EQ(Decibels("MusicVolume"), 0.0f) << "each switch has its own group";
}

TEST_F(SettingsPanelTest, FullScreenIsAskedOfTheWindowAndTheLabelFollowsWhatTheWindowDoes) {
    settings->Open();
    Step();
    ASSERT_TRUE(settings->IsOpen());
    engine::Text* label = settings->fullScreenLabel.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Full screen: Off");
    settings->ToggleFullScreen();
    // Taking the request also clears it, which is why the second take finds nothing.
    EXPECT_EQ(engine::Screen::TakeFullScreenRequest(), true) << "the window backend is asked";
    EXPECT_EQ(engine::Screen::TakeFullScreenRequest(), std::nullopt) << "once";
    // The label changes with the toggle itself, before a frame has run or the window has reported
    // anything.
    EXPECT_EQ(label->text, "Full screen: On");
    // F11 takes the window back while the settings are open.
    engine::Screen::ReportFullScreen(false);
    // A change reported by the window reaches the label through the panel's next frame.
    Step();
    EXPECT_EQ(label->text, "Full screen: Off");
}

TEST_F(SettingsPanelTest, TheQualityRowStepsThroughTheLevelsAsThePlayersChoice) {
    settings->Open();
    Step();
    engine::Text* label = settings->qualityLabel.Get();
    ASSERT_NE(label, nullptr);
    // A known start makes the three steps predictable: Medium goes to High, High wraps round to
    // Low, and Low goes back to Medium.
    engine::RenderQuality::Set(engine::QualityLevel::Medium);
    const struct {
        engine::QualityLevel level;
        const char* text;
    } steps[] = {{engine::QualityLevel::High, "Quality: High"},
                 {engine::QualityLevel::Low, "Quality: Low"},
                 {engine::QualityLevel::Medium, "Quality: Medium"}};
    for (const auto& step : steps) {
        settings->NextQuality();
        EXPECT_EQ(engine::RenderQuality::Level(), step.level);
        EXPECT_EQ(label->text, step.text);
        // The choice is checked along with the level, since the same level could also have been
        // set without the player.
        EXPECT_EQ(engine::RenderQuality::Choice(), engine::QualityChoice::Player) << "kept as the player's";
    }
}

TEST_F(SettingsPanelTest, NothingBehindTheOpenSettingsWalks) {
    auto* stick = engine::Joystick::Current();
    ASSERT_NE(stick, nullptr);
    // The key stays down until the end of the test. The stick must fall to zero while the settings
    // are open and move again after Close without a new press.
    engine::InputFeed::PressKey(engine::KeyCode::W);
    Step();
    EXPECT_GT(glm::length(stick->Direction()), 0.5f) << "W walks on the island";
    settings->Open();
    Step();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "the settings are modal";
    settings->Close();
    Step();
    EXPECT_GT(glm::length(stick->Direction()), 0.5f);
    engine::InputFeed::ReleaseKey(engine::KeyCode::W);
}

}  // namespace
