/*
 * Exercises the attack loop from target choice to damage. Contacts, swings and refreshes are
 * reported by direct calls, so a test decides the exact order in which the controller and the
 * damage calculator hear of them. The choice tests read the current target and the fixture's
 * records of starts and stops. The bubble tests count what is left in a pool of two, which must be
 * full again once no target shows a bubble. The last two tests follow health itself, first by
 * direct increments and then through a tool's contacts.
 */
#include <gtest/gtest.h>

#include "game/player/AttackDamageCalculator.h"
#include "game/player/ToolPhysical.h"
#include "tests/game/player/AttackFixture.h"

namespace {

using attack_test::AttackTest;
using attack_test::Target;

TEST_F(AttackTest, TheWeakestAttackableTargetIsChosenWithTheEarlierOneWinningTies) {
    inventory->AddTool(ToolType::Axe);
    Target* a = MakeTarget("A", ToolType::Axe, 3);
    Target* b = MakeTarget("B", ToolType::Axe, 3);
    Frames(1);
    controller->OnDetectTriggerEnter(ColliderOf(a));
    controller->OnDetectTriggerEnter(ColliderOf(b));
    controller->OnDetectTriggerEnter(ColliderOf(b));
    // This counts choices, not changes of target: b's first enter makes a second choice, which
    // lands on a again because both stand at 3.
    EXPECT_EQ(started.size(), 2u) << "a second enter of a listed target makes no new choice";
    EXPECT_EQ(controller->CurrentTarget(), a);
    a->IncrementHealth(-1);
    controller->Refresh();
    EXPECT_EQ(controller->CurrentTarget(), a) << "2 against 3";
    // b drops from 3 to 1, below a's 2, so the next Refresh has to switch although b entered
    // later.
    b->IncrementHealth(-2);
    controller->Refresh();
    EXPECT_EQ(controller->CurrentTarget(), b);
    controller->OnDetectTriggerExit(ColliderOf(a));
    controller->OnDetectTriggerExit(ColliderOf(b));
    // The two exits together give one stop, because leaving one target while another is still
    // listed does not end the attack.
    EXPECT_EQ(stops, 1);
    controller->OnDetectTriggerExit(ColliderOf(b));
    EXPECT_EQ(stops, 1) << "a further exit tells nothing";
}

TEST_F(AttackTest, TargetsNeedingAMissingToolShowTheirBubbleUntilTheToolArrives) {
    inventory->AddTool(ToolType::Axe);
    Target* stone = MakeTarget("Stone", ToolType::Pickaxe, 4);
    Frames(1);
    controller->OnDetectTriggerEnter(ColliderOf(stone));
    ASSERT_NE(stone->HeldToolDisplay(), nullptr);
    EXPECT_EQ(stone->HeldToolDisplay()->Shown(), ToolType::Pickaxe);
    EXPECT_TRUE(stone->HeldToolDisplay()->GetGameObject().ActiveSelf());
    EXPECT_NEAR(stone->HeldToolDisplay()->GetTransform().Position().y, 2.0f, 1e-4f)
        << "one unit above the box";
    // The stone is listed but cannot be chosen, since the inventory holds an axe and the stone
    // asks for a pickaxe.
    EXPECT_EQ(controller->CurrentTarget(), nullptr);
    EXPECT_EQ(stops, 0) << "no choice is not a stop";

    // The stone has stayed inside all along, so Refresh must pick it up with no new enter contact.
    inventory->AddTool(ToolType::Pickaxe);
    controller->Refresh();
    EXPECT_EQ(controller->CurrentTarget(), stone);
    controller->OnDetectTriggerExit(ColliderOf(stone));
    EXPECT_EQ(stone->HeldToolDisplay(), nullptr);
    EXPECT_EQ(pool->GetAvailableObjectsRemaining(), 2);
}

TEST_F(AttackTest, ADepletedTargetDropsOutWithItsBubbleSoThePoolNeverRunsDry) {
    // Bubbles over depleted targets get no exit contact; without hiding them the pool of two empties.
    for (int round = 0; round < 3; ++round) {
        // Three rounds run against two bubbles: if each round lost one, the third would find none
        // and fail the assertion on HeldToolDisplay.
        Target* locked = MakeTarget("Locked", ToolType::Pickaxe, 1);
        Frames(1);
        controller->OnDetectTriggerEnter(ColliderOf(locked));
        ASSERT_NE(locked->HeldToolDisplay(), nullptr) << "round " << round;
        locked->IncrementHealth(-1);
        // The depletion is reported by hand and no exit follows, so by the end of this call the
        // target must be off the list and its bubble back in the pool.
        controller->OnAttackableComponentDestroyed();
        EXPECT_EQ(locked->HeldToolDisplay(), nullptr);
        EXPECT_TRUE(controller->TargetsInsideAreaOfInfluence().empty());
    }
    EXPECT_EQ(pool->GetAvailableObjectsRemaining(), 2);
}

TEST_F(AttackTest, ATargetDestroyedWhileShowingItsBubbleHandsTheBubbleBack) {
    // Enemies are destroyed where generators are only spent; a bubble left over one stayed for good.
    for (int round = 0; round < 3; ++round) {
        Target* brute = MakeTarget("Brute", ToolType::Sword, 3);
        Frames(1);
        controller->OnDetectTriggerEnter(ColliderOf(brute));
        ASSERT_NE(brute->HeldToolDisplay(), nullptr) << "round " << round;
        // Health is still 3 and no exit is reported, so the destruction alone has to return the
        // bubble. The pool is counted a frame later.
        engine::Destroy(&brute->GetGameObject());
        Frames(1);
        EXPECT_EQ(pool->GetAvailableObjectsRemaining(), 2) << "round " << round;
    }
}

TEST_F(AttackTest, HealthChangesFollowTheirRules) {
    Target* t = MakeTarget("T", ToolType::Axe, 10);
    int damaged = 0, depleted = 0;
    t->receivedDamageEvent.AddListener([&] { ++damaged; });
    t->depletedEvent.AddListener([&] { ++depleted; });
    Frames(1);
    struct Case {
        int increment;
        int health;
        int damaged;
        int depleted;
    };
    // The cases run in order on one target and the event counts add up. 8 + 5 is capped at 10, and
    // 2 - 5 stops at 0. The strike that depletes tells depletedEvent but not receivedDamageEvent,
    // and a strike at 0 tells neither.
    for (const Case& c :
         {Case{-2, 8, 1, 0}, Case{+5, 10, 1, 0}, Case{-8, 2, 2, 0}, Case{-5, 0, 2, 1}, Case{-1, 0, 2, 1}}) {
        t->IncrementHealth(c.increment);
        EXPECT_EQ(t->CurrentHealth(), c.health) << c.increment;
        EXPECT_EQ(damaged, c.damaged) << c.increment;
        EXPECT_EQ(depleted, c.depleted) << c.increment;
    }
    // SetHealth can still write a number after depletion, but IncrementHealth no longer acts on
    // it.
    t->SetHealth(5);
    t->IncrementHealth(-1);
    EXPECT_EQ(t->CurrentHealth(), 5) << "depletion is final";
}

TEST_F(AttackTest, ASwingStrikesEachTargetOncePerSwing) {
    auto* tools = engine::GameObject::Create("Tools");
    auto* axeObject = engine::GameObject::Create("Axe", &tools->GetTransform());
    auto* axe = axeObject->AddComponent<Tool::ToolPhysical>();
    axe->ToolType = ToolType::Axe;
    auto* calculator = tools->AddComponent<AttackDamageCalculator>();
    // The test names the parent here and never hands the axe itself to the calculator.
    calculator->toolsParent = tools;
    int destroyed = 0;
    calculator->destroyedAttackableComponentEvent.AddListener([&] { ++destroyed; });
    Target* a = MakeTarget("A", ToolType::Axe, 2);
    Target* b = MakeTarget("B", ToolType::Pickaxe, 3);
    engine::GameObject::Create("Second", &a->GetTransform())->AddComponent<engine::BoxCollider>();
    Frames(1);
    auto* second = a->GetTransform().GetChild(0)->Owner().GetComponent<engine::Collider>();

    // Starts a swing, within which a target can be struck once. Of the three contacts that follow,
    // two belong to a, which goes from 2 to 1, and one to b, which goes from 3 to 2.
    calculator->OnStartAttack();
    axe->OnToolTriggerEnter(ColliderOf(a));
    axe->OnToolTriggerEnter(second);
    axe->OnToolTriggerEnter(ColliderOf(b));
    EXPECT_EQ(a->CurrentHealth(), 1) << "two colliders of one target: one strike";
    EXPECT_EQ(b->CurrentHealth(), 2) << "the strike ignores the required tool";
    // A new swing makes a strikeable again: its first contact takes it from 1 to 0, and the
    // repeated one must not tell a second destruction.
    calculator->OnStartAttack();
    axe->OnToolTriggerEnter(ColliderOf(a));
    axe->OnToolTriggerEnter(ColliderOf(a));
    EXPECT_EQ(a->CurrentHealth(), 0);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
