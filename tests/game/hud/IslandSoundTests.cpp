// The island's sound on the silent driver: every board and HUD action starts its effect's clip on the
// audio manager's pooled players, and the music loop plays on the mixer's music group, ducked while
// the board is open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/BoardPanel.h"
#include "game/idle/DailyRewardHandler.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemSpawner.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"
#include "game/presentation/AudioManager.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

// Effects are judged by the state of the audio sources under the audio manager, so no sound has to
// be heard. The slot numbers used below rely on the items the shipped board starts with.
class IslandSoundTest : public testing_support::ShippedSceneTest<> {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Island");
        audio = AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
    }

    // Stops every effect, so the next check sees only what the next action starts.
    void Hush() {
        // The music player sits among the same children and is passed over, so the loop keeps
        // running between checks.
        for (auto* source : audio->GetGameObject().GetComponentsInChildren<engine::AudioSource>(true))
            if (source != audio->musicPlayer.Get()) source->Stop();
    }
    // True when some source plays the effect's clip on the SFX group. An effect without a clip
    // gives false, so a missing clip fails the check made after the action, not the one before it.
    bool Playing(const std::string& effect) const {
        auto clip = audio->GetClip(effect);
        if (!clip) return false;
        for (auto* source : audio->GetGameObject().GetComponentsInChildren<engine::AudioSource>(true))
            if (source->clip == clip && source->IsPlaying() && source->outputGroup == "SFX") return true;
        return false;
    }
    static glm::vec2 CentreOf(const char* name) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and
        // (300, 100) give (200, 70).
        auto corners = engine::RectTransform::Of(*engine::GameObject::Find(name)).GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
    static void Drag(int from, int to) {
        auto* item = Merge::MergeSlotManager::GetMergeSlot(from)->ActiveMergeItem();
        // A failed ASSERT returns from Drag alone. The calling test goes on and then also fails on
        // the missing sound.
        ASSERT_NE(item, nullptr) << "slot " << from;
        engine::PointerEventData data;
        data.position = SlotOnScreen(from);
        item->OnDrag(data);
        data.position = SlotOnScreen(to);
        item->OnDrag(data);
        // The data still holds the target slot's position, and that is where the item is let go.
        item->OnEndDrag(data);
    }
    static Merge::MergeItemSpawner* Spawner() { return AllOf<Merge::MergeItemSpawner>().front(); }

    AudioManager* audio = nullptr;
};

TEST_F(IslandSoundTest, TheMusicLoopsOnTheMusicGroupAndIsDuckedWhileTheBoardIsOpen) {
    auto* music = audio->musicPlayer.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->outputGroup, "Music");
    // Starts at a value other than the expected 0 dB, so the first reading must have been written
    // by the mixer.
    float level = 1.0f;
    ASSERT_TRUE(audio->mixer->GetFloat("MusicVolume", level));
    EXPECT_FLOAT_EQ(level, 0.0f);
    BoardPanel::Instance()->Open();
    // No frame runs between opening the board and this reading, so the duck has to be set within
    // Open itself.
    ASSERT_TRUE(audio->mixer->GetFloat("MusicVolume", level));
    // -6 dB is about half the amplitude; the exact depth of the duck is left open.
    EXPECT_LT(level, -6.0f) << "ducked under the board";
    EXPECT_TRUE(music->IsPlaying()) << "ducked, not stopped";
    BoardPanel::Instance()->Close();
    ASSERT_TRUE(audio->mixer->GetFloat("MusicVolume", level));
    EXPECT_FLOAT_EQ(level, 0.0f);
}

// The cases share one island and run in table order. The first opens the board that the item cases
// need, the spawn case needs a free slot and so comes before the board is filled, and the last
// case closes the board. Moving a row can break the ones after it.
TEST_F(IslandSoundTest, EachBoardAndHudActionStartsItsClip) {
    struct Case {
        const char* action;
        const char* effect;
        std::function<void()> act;
    };
    auto* handler = AllOf<Zelk::IdleTime::DailyReward::DailyRewardHandler>().front();
    // CentreOf and SlotOnScreen are called inside the lambdas, so positions are read when an
    // action runs and not while the table is built, when the board is still closed.
    const std::vector<Case> cases = {
        {"the board button", "Button", [this] { Tap(CentreOf("Board Button")); }},
        {"an item tapped", "Tap", [this] { Tap(SlotOnScreen(23)); }},
        {"an item picked up", "BoardPickUp",
         [] {
             // The drag is not ended, so the pick-up is checked without a drop. Later rows leave
             // slot 32 alone.
             auto* item = Merge::MergeSlotManager::GetMergeSlot(32)->ActiveMergeItem();
             engine::PointerEventData data;
             data.position = SlotOnScreen(32);
             item->OnDrag(data);
         }},
        {"an item dropped on a free slot", "Drop", [] { Drag(31, 0); }},
        {"two items swapped", "Swap", [] { Drag(30, 38); }},
        {"two items merged", "Merge", [] { Drag(24, 25); }},
        {"a new item spawned", "Spawn", [] { Spawner()->SpawnNewMergeItemInFirstAvailableSlot(true); }},
        {"the daily reward claimed", "Claim", [handler] { handler->OnClaimReward(); }},
        {"a spawn on a full board", "BoardFull",
         [] {
             while (Merge::MergeSlotManager::EmptySlotExists())
                 Spawner()->SpawnNewMergeItemInFirstAvailableSlot(true);
             // With no slot free, this extra spawn is the one that must start BoardFull.
             Spawner()->SpawnNewMergeItemInFirstAvailableSlot(true);
         }},
        {"an item collected while the board is full", "BoardFull",
         [this] {
             while (Merge::MergeSlotManager::EmptySlotExists())
                 Spawner()->SpawnNewMergeItemInFirstAvailableSlot(true);
             // Silences whatever filling the board started, so that a BoardFull heard afterwards
             // comes from Deliver.
             Hush();
             BoardPanel::Instance()->Deliver(
                 std::make_shared<Merge::MergeItemInfo>(0, ResourceItemType::Wood, 0));
         }},
        {"the Island button", "Button", [this] { Tap(CentreOf("Back Button")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        Step(2);
        Hush();
        // Button and BoardFull each appear in two rows. A clip left over from an earlier row would
        // let a later one pass without making a sound.
        ASSERT_FALSE(Playing(c.effect));
        c.act();
        // Checked with no frame in between, so the action has to start its clip before it returns.
        EXPECT_TRUE(Playing(c.effect)) << c.effect;
    }
    EXPECT_FALSE(BoardPanel::Instance()->IsOpen()) << "the last button took the player back";
}

}  // namespace
