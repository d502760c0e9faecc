// The shipped board scene as the player meets it: its wiring of panel, preview and boost, driven by
// mouse input through the event system.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/merge/AutoMerger.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemPreviewSpinController.h"
#include "game/merge/MergeItemSpawner.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

using Spin = Merge::MergeItemPreviewSpinController;

class BoardSceneTest : public testing_support::ShippedSceneTest<> {
protected:
    // A phone's 540 x 960 pixels at 160 dots per inch.
    engine::HeadlessBackendOptions ScreenOptions() override {
        engine::HeadlessBackendOptions screen;
        screen.dpi = 160.0f;
        return screen;
    }
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Board");
    }

    static glm::vec2 CentreOf(const char* name) {
        auto corners = engine::RectTransform::Of(*engine::GameObject::Find(name)).GetWorldCorners();
        return OnScreen((corners[0] + corners[2]) * 0.5f);
    }
    static const std::string& TextOf(const char* name) {
        return engine::GameObject::Find(name)->GetComponent<engine::Text>()->text;
    }
    static const std::string& PanelText(const std::string& child) {
        auto* text = engine::GameObject::Find("Item Info")->GetTransform().Find("Info Panel/" + child);
        return text->Owner().GetComponent<engine::Text>()->text;
    }
};

TEST_F(BoardSceneTest, TappingAnItemOpensItsPanelWhosePreviewTurnsByHandAndWhichCloses) {
    // Closed, so found through its active parent.
    auto* found = engine::GameObject::Find("Item Info")->GetTransform().Find("Info Panel");
    ASSERT_TRUE(found);
    auto* panel = &found->Owner();
    EXPECT_FALSE(panel->ActiveSelf());
    Tap(SlotOnScreen(32));  // the new game's Wood 1
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(PanelText("Name"), "Branch");
    EXPECT_EQ(PanelText("Level"), "Level 2");
    EXPECT_EQ(PanelText("Description"), "A leafy branch, still green at the tips.");

    auto* spin = engine::GameObject::Find("Model")->GetComponent<Spin>();
    ASSERT_TRUE(spin);
    const glm::vec2 preview = CentreOf("Preview");
    engine::InputFeed::SetMouse(preview);
    engine::InputFeed::PressMouseButton(0);
    Step();
    EXPECT_EQ(spin->CurrentState(), Spin::State::ManuallySpinning)
        << "a press on the preview takes hold of it";
    engine::InputFeed::SetMouse(preview + glm::vec2(40.0f, 0.0f));  // a quarter inch to the right
    Step();
    ASSERT_FALSE(spin->RotationAccelerationKeyframes().empty());
    EXPECT_NEAR(spin->RotationAccelerationKeyframes().back().angle, -36.0f, 0.01f);
    engine::InputFeed::ReleaseMouseButton(0);
    Step();
    EXPECT_EQ(spin->CurrentState(), Spin::State::WaitingForTouch);

    Tap(CentreOf("Close"));
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(BoardSceneTest, APressBesideThePreviewLeavesItTurningByItself) {
    Tap(SlotOnScreen(32));
    auto* spin = engine::GameObject::Find("Model")->GetComponent<Spin>();
    engine::InputFeed::SetMouse(CentreOf("Name"));
    engine::InputFeed::PressMouseButton(0);
    Step();
    EXPECT_EQ(spin->CurrentState(), Spin::State::WaitingForTouch);
}

TEST_F(BoardSceneTest, TheBoostButtonStartsAMinuteOfAutoMergeShownAsItsCountdown) {
    EXPECT_FALSE(Merge::AutoMerger::IsAutoMerging());
    Tap(CentreOf("Boost Button"));
    EXPECT_TRUE(Merge::AutoMerger::IsAutoMerging());
    EXPECT_EQ(TextOf("Time"), "01:00");
    Step(61);
    EXPECT_EQ(TextOf("Time"), "00:59");
}

// Twig onto twig: the branch that comes of it shows its level on its badge, with a burst where it
// appears that is gone half a second later.
TEST_F(BoardSceneTest, AMergeResultShowsItsLevelWithABurstThatPlaysOnce) {
    engine::InputFeed::SetMouse(SlotOnScreen(23));
    engine::InputFeed::PressMouseButton(0);
    Step();
    for (int i = 1; i <= 10; ++i) {
        engine::InputFeed::SetMouse(SlotOnScreen(23) + (SlotOnScreen(24) - SlotOnScreen(23)) * (i / 10.0f));
        Step();
    }
    engine::InputFeed::ReleaseMouseButton(0);
    Step();
    auto* result = Merge::MergeSlotManager::GetMergeSlot(24)->OccupiedMergeItem();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Level(), 1);
    Step();  // the badge follows at the end of the frame the record arrived in
    auto* badge = result->GetTransform().Find("Level Badge/Level");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->Owner().GetComponent<engine::Text>()->text, "2");

    auto bursting = [] {
        int active = 0;
        for (auto* effect : engine::GameObject::Find("Effects")->GetTransform().Children())
            active += effect->Owner().ActiveSelf();
        return active;
    };
    EXPECT_EQ(bursting(), 1);
    Step(30);
    EXPECT_EQ(bursting(), 0);
}

}  // namespace

namespace {

// What the board shows of what the player does: the tapped item's slot marked while its panel is
// open, swap and move targets lit under a drag, a note when no slot is left for a new item.
TEST_F(BoardSceneTest, TheTappedItemIsMarkedWhileItsPanelIsOpen) {
    Tap(SlotOnScreen(32));
    auto* marker = engine::GameObject::Find("Tap Marker");
    ASSERT_TRUE(marker) << "shown";
    EXPECT_EQ(&marker->GetTransform().Parent()->Owner(),
              &Merge::MergeSlotManager::GetMergeSlot(32)->GetGameObject());
    Tap(CentreOf("Close"));
    EXPECT_EQ(engine::GameObject::Find("Tap Marker"), nullptr) << "hidden with the panel";
}

TEST_F(BoardSceneTest, SwapAndMoveTargetsLightUnderADragAsMergeTargetsDo) {
    struct Case {
        int over;
        const char* lit;  // the child of the slot that shows
    };
    // Wood 0 from slot 23: onto its twin, onto a stone (a swap), onto an empty slot (a move).
    for (Case c : {Case{24, "Highlight"}, Case{30, "Move Highlight"}, Case{46, "Move Highlight"}}) {
        engine::InputFeed::SetMouse(SlotOnScreen(23));
        engine::InputFeed::PressMouseButton(0);
        Step();
        for (int i = 1; i <= 10; ++i) {
            engine::InputFeed::SetMouse(SlotOnScreen(23) +
                                        (SlotOnScreen(c.over) - SlotOnScreen(23)) * (i / 10.0f));
            Step();
        }
        auto& slot = Merge::MergeSlotManager::GetMergeSlot(c.over)->GetTransform();
        EXPECT_TRUE(slot.Find(c.lit)->Owner().ActiveSelf()) << "slot " << c.over << ": " << c.lit;
        // Let go far below the board: the twig goes home and the light goes out.
        engine::InputFeed::SetMouse({270.0f, 5.0f});
        Step();
        engine::InputFeed::ReleaseMouseButton(0);
        Step(30);
        EXPECT_FALSE(slot.Find(c.lit)->Owner().ActiveSelf()) << "slot " << c.over << " after the drop";
    }
}

TEST_F(BoardSceneTest, ANewItemWithNoFreeSlotSaysTheBoardIsFull) {
    auto* spawner = engine::GameObject::Find("Board")
                        ->GetTransform()
                        .Find("Spawner")
                        ->Owner()
                        .GetComponent<Merge::MergeItemSpawner>();
    ASSERT_TRUE(spawner);
    for (int i = 0; i < 63 - 8; ++i) spawner->SpawnNewMergeItemInFirstAvailableSlot(true);
    Step();
    EXPECT_EQ(engine::GameObject::Find("Note"), nullptr) << "no note while there was room";
    spawner->SpawnNewMergeItemInFirstAvailableSlot(true);
    Step();
    ASSERT_TRUE(engine::GameObject::Find("Note"));
    EXPECT_EQ(TextOf("Text"), "The board is full: merge items to make room");
    Step(4 * 60);
    EXPECT_EQ(engine::GameObject::Find("Note"), nullptr) << "gone after a few seconds";
}

}  // namespace
