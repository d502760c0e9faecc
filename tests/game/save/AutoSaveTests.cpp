// When the autosave saves: a second after a reported change, every ten seconds of play, never while
// the game is paused.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/save/AutoSave.h"
#include "game/save/SaveManager.h"
#include "tests/support/GameFixture.h"

namespace {

using Zelk::Save::AutoSave;

class AutoSaveTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(Zelk::Save::SaveManager::IsIntialized());
        saver = engine::GameObject::Create("Autosave")->AddComponent<AutoSave>();
        Frames(1);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 64), 1.0 / 64.0); }
    AutoSave* saver = nullptr;
};

TEST_F(AutoSaveTest, SavesShortlyAfterAChangeAndEveryTenSecondsOfPlay) {
    const int before = AutoSave::SavesMade();
    Seconds(9.5);
    EXPECT_EQ(AutoSave::SavesMade(), before) << "nothing changed and ten seconds have not passed";
    Seconds(1);
    EXPECT_EQ(AutoSave::SavesMade(), before + 1) << "ten seconds of play";

    // A burst of changes is one save, a second after the first of them.
    AutoSave::MarkChanged();
    Seconds(0.5);
    AutoSave::MarkChanged();
    EXPECT_EQ(AutoSave::SavesMade(), before + 1);
    Seconds(0.6);
    EXPECT_EQ(AutoSave::SavesMade(), before + 2);
    Seconds(0.9);
    EXPECT_EQ(AutoSave::SavesMade(), before + 2) << "the burst was saved once";

    // Paused, time does not count.
    engine->PostPause(true);
    AutoSave::MarkChanged();
    Seconds(20);
    EXPECT_EQ(AutoSave::SavesMade(), before + 2);
    engine->PostPause(false);
    Seconds(1.1);
    EXPECT_EQ(AutoSave::SavesMade(), before + 3) << "the change made while paused is saved once playing";
}

}  // namespace
