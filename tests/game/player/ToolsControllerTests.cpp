/*
 * Follows a tool from being equipped, through its swings, to being put away. The tools controller
 * starts a chop on the action controller, whose animation sets how long the swing lasts, and the
 * end of that action decides whether another swing follows. Events are written to one list in the
 * order they arrive, so the tests check their sequence as well as their number. Times are chosen
 * around the chop's length to stop between two swings' ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "game/player/PlayerActionController.h"
#include "game/player/PlayerToolsController.h"
#include "game/player/ToolPhysical.h"
#include "tests/support/GameFixture.h"

namespace {

using Player::PlayerActionController;
using Player::PlayerToolsController;
using Tool::ToolPhysical;

// A character with the shipped animator controller (its "Chop" lasts 0.55 s), an axe and a pickaxe.
class ToolsControllerTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto* character = engine::GameObject::Create("Character");
        auto* animator = character->AddComponent<engine::Animator>();
        animator->controller = engine::Resources::Load<engine::AnimatorController>("Animators/Player");
        actions = character->AddComponent<PlayerActionController>();
        actions->animator = animator;
        // This is the one action with an entry, so a request for another type finds nothing to
        // play.
        actions->actionAnimationInfos.push_back({PlayerActionType::Chop, "Chop", "Chop", -1});
        auto* tools = engine::GameObject::Create("Tools", &character->GetTransform());
        for (ToolType type : {ToolType::Axe, ToolType::Pickaxe}) {
            auto* object = engine::GameObject::Create(std::string(ToString(type)), &tools->GetTransform());
            auto* tool = object->AddComponent<ToolPhysical>();
            tool->ToolType = type;
            // The object that carries the tool's hit trigger. The tests read its active state to
            // see whether the tool could strike at that moment.
            tool->colliderObject = engine::GameObject::Create("Hit", &object->GetTransform());
            (type == ToolType::Axe ? axe : pickaxe) = tool;
        }
        controller = character->AddComponent<PlayerToolsController>();
        controller->playerToolsParent = tools;
        controller->playerActionController = actions;
        controller->equippedToolEvent.AddListener(
            [this](ToolType t) { told.push_back("equip " + std::string(ToString(t))); });
        controller->unequippedToolEvent.AddListener([this] { told.push_back("unequip"); });
        controller->useToolEvent.AddListener([this] { told.push_back("swing"); });
        controller->singleToolUseCompleteEvent.AddListener([this] { told.push_back("done"); });
        Frames(1);
        // Called by hand once both tools hang under their parent, the references are set and a
        // frame has run.
        controller->Initialize();
    }
    // Rounds to the nearest frame, because a plain cast would lose a frame whenever the product
    // fell just short of a whole number. 0.8 s gives 48.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    PlayerActionController* actions = nullptr;
    PlayerToolsController* controller = nullptr;
    ToolPhysical* axe = nullptr;
    ToolPhysical* pickaxe = nullptr;
    std::vector<std::string> told;
};

TEST_F(ToolsControllerTest, ALoopingSwingRepeatsAndItsTriggerWaitsForTheBackswing) {
    controller->EquipTool(ToolType::Axe);
    // Equipping the tool already in hand tells nothing, hence the single "equip Axe" below.
    controller->EquipTool(ToolType::Axe);
    controller->UseTool(true);
    EXPECT_FALSE(axe->colliderObject->ActiveSelf());
    // 5 frames are 0.083 s and 7 are 0.117 s, so the two checks stand on either side of the 0.1 s
    // backswing.
    Frames(5);
    EXPECT_FALSE(axe->colliderObject->ActiveSelf()) << "before 0.1 s";
    Frames(2);
    EXPECT_TRUE(axe->colliderObject->ActiveSelf()) << "after the backswing";
    // Brings the total to 55 frames, about 0.92 s. The first chop has ended at 0.55 s and the
    // second would end near 1.1 s, so one "done" and two swings are expected.
    Seconds(0.8f);
    EXPECT_EQ(told, (std::vector<std::string>{"equip Axe", "swing", "done", "swing"}));
    EXPECT_TRUE(controller->IsPerformingToolAction());
}

TEST_F(ToolsControllerTest, PuttingAwayMidSwingLetsTheSwingFinishAndStartsNoOther) {
    controller->EquipTool(ToolType::Axe);
    controller->UseTool(true);
    Seconds(0.2f);
    // Asked for 0.2 s into a swing that runs to 0.55 s. The tool is put away after "done", and the
    // loop must not start again in the second that follows.
    controller->UnequipTool();
    Seconds(1.0f);
    EXPECT_EQ(told, (std::vector<std::string>{"equip Axe", "swing", "done", "unequip"}));
    EXPECT_EQ(controller->CurrentEquippedTool(), ToolType::Undefined);
}

// Another tool asked for during a swing: the swing ends its own tool and puts it away, the new tool
// stays in hand, and the swing asked for meanwhile starts when the first one ends.
TEST_F(ToolsControllerTest, EquippingDuringASwingEndsTheSwungToolAndHonoursTheWaitingSwing) {
    controller->EquipTool(ToolType::Axe);
    controller->UseTool(true);
    Seconds(0.2f);
    ASSERT_TRUE(axe->IsUsingTool());
    controller->EquipTool(ToolType::Pickaxe);
    // The axe is still swinging, so this request has to wait, although the pickaxe already counts
    // as the equipped tool.
    controller->UseTool(true);
    EXPECT_EQ(controller->CurrentEquippedTool(), ToolType::Pickaxe);
    // 0.8 s in all: the axe's chop has ended at 0.55 s and the pickaxe's is still under way. The
    // "unequip" belongs to the axe, so it does not mean that the hand is empty.
    Seconds(0.6f);
    EXPECT_EQ(told,
              (std::vector<std::string>{"equip Axe", "swing", "equip Pickaxe", "done", "unequip", "swing"}));
    EXPECT_FALSE(axe->IsUsingTool()) << "the swung tool's use ended";
    EXPECT_FALSE(axe->colliderObject->ActiveSelf());
    EXPECT_TRUE(pickaxe->IsUsingTool()) << "the new tool swings";
    EXPECT_EQ(controller->CurrentEquippedTool(), ToolType::Pickaxe);
}

TEST_F(ToolsControllerTest, AnActionWithoutAnEntryOrAnotherRunningTellsNoCompletion) {
    int completions = 0;
    // With no entry for this type, nothing starts and the callback is dropped without being
    // called.
    actions->StartAction(PlayerActionType::Undefined, [&] { ++completions; });
    EXPECT_FALSE(actions->IsPerformingAction());
    actions->StartAction(PlayerActionType::Chop, [&] { ++completions; });
    // Refused because a chop is running. Adding 10 makes a wrong call visible: 10 or 11 in place
    // of 1.
    actions->StartAction(PlayerActionType::Chop, [&] { completions += 10; });
    Seconds(1.0f);
    EXPECT_EQ(completions, 1);
}

}  // namespace
