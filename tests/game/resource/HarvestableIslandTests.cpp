// On the shipped island: what the character bumps into, how a harvestable reads beside the dressing,
// and how long a burst item waits before it can be collected.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/CharacterMotor.h"
#include "game/player/PlayerController.h"
#include "game/resource/GeneratorHealthDisplay.h"
#include "game/resource/PlayerCollectResourceItem.h"
#include "game/resource/ResourceGenerator.h"
#include "game/resource/ResourceItem.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

// Starts the island for each test and keeps hold of the player and its motor, which the tests
// place and measure directly.
class HarvestableIslandTest : public testing_support::ShippedSceneTest<> {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Island", 2);
        player = AllOf<PlayerController>().front();
        motor = player->GetComponent<CharacterMotor>();
    }
    // Finds a group of scenery by name among the island's direct children, and gives null when
    // there is none, so callers assert on the result.
    static engine::GameObject* Dressing(const char* group) {
        auto* island = engine::GameObject::Find("Island");
        for (auto* child : island->GetTransform().Children())
            if (child->Owner().Name() == group) return &child->Owner();
        return nullptr;
    }
    // Takes the first match in the order AllOf lists them, or null if the island has none of that
    // kind.
    Resource::ResourceGenerator* FirstOf(ResourceGeneratorType kind) {
        for (auto* generator : AllOf<Resource::ResourceGenerator>())
            if (generator->GeneratorType() == kind) return generator;
        return nullptr;
    }

    // Both belong to the scene and are looked up again in each SetUp.
    PlayerController* player = nullptr;
    CharacterMotor* motor = nullptr;
};

TEST_F(HarvestableIslandTest, WalkingIntoADecorativeTreeStopsAtItsTrunk) {
    auto* trees = Dressing("Trees");
    ASSERT_NE(trees, nullptr);
    // A tree with open ground for 3 m south of it, so the walk meets nothing else first.
    engine::GameObject* tree = nullptr;
    // Rewritten for each candidate; the value left when the loop breaks belongs to the tree that
    // was chosen.
    glm::vec3 start{0.0f};
    for (auto* child : trees->GetTransform().Children()) {
        // Head on at the middle of its trunk, which may stand off the tree's own point.
        const auto* trunk = child->Owner().GetComponent<engine::Collider>();
        const glm::vec3 at = trunk->Bounds().center;
        // Three metres south of the trunk's centre and level with the tree: a trunk centred at z =
        // 10 gives a start at z = 7.
        start = {at.x, child->Position().y, at.z - 3.0f};
        engine::RaycastHit hit;
        // Raised so that the bottom of the sphere lies at the step offset above the ground.
        // Anything lower is left out of the search.
        const glm::vec3 centre = start + glm::vec3(0, motor->stepOffset + motor->radius, 0);
        // A tree qualifies if nothing blocks the starting place, with 0.1 m to spare, and the
        // first thing the 4 m sweep meets is that very tree. Four metres are enough to reach a
        // trunk whose centre is 3 m away.
        const engine::Ray ray(centre, {0, 0, 1});
        // The sweep does not report what the capsule overlaps where it starts.
        if (engine::Physics::OverlapSphere(centre, motor->radius + 0.1f, motor->blockingLayers).empty() &&
            engine::Physics::SphereCast(ray, motor->radius, hit, 4.0f, motor->blockingLayers) &&
            hit.GetGameObject() == &child->Owner()) {
            tree = &child->Owner();
            break;
        }
    }
    ASSERT_NE(tree, nullptr) << "no dressing tree with open ground south of it";
    player->GetTransform().SetPosition(start);
    engine::InputFeed::PressKey(engine::KeyCode::W);
    Step(120);  // 2 s at 4.5 m/s would carry it 9 m north
    engine::InputFeed::ReleaseKey(engine::KeyCode::W);
    Step();
    const glm::vec3 trunk = tree->GetTransform().Position();
    const auto* shape = tree->GetComponent<engine::Collider>();
    // Extents are half sizes, so this compares the player with the near, southern face of the
    // trunk.
    EXPECT_LT(player->GetTransform().Position().z, trunk.z - shape->Bounds().extents.z)
        << "walked through the trunk of " << tree->Name();
    EXPECT_NEAR(player->GetTransform().Position().x, start.x, 0.05f) << "a head-on walk does not slide";
    // Without this check a player that never moved would also pass the two above.
    EXPECT_GT(player->GetTransform().Position().z, start.z + 1.0f) << "it did walk up to the tree";
}

TEST_F(HarvestableIslandTest, HarvestablesStandInARingThatNoDressingHas) {
    // An object counts as ringed when a mesh renderer on it or below it sits on an object named
    // HarvestRing.
    auto ringed = [](engine::GameObject& object) {
        for (auto* renderer : object.GetComponentsInChildren<engine::MeshRenderer>(true))
            if (renderer->GetGameObject().Name() == "HarvestRing") return true;
        return false;
    };
    for (auto* generator : AllOf<Resource::ResourceGenerator>())
        EXPECT_TRUE(ringed(generator->GetGameObject())) << generator->GetGameObject().Name();
    for (const char* group : {"Trees", "Rocks"}) {
        auto* dressing = Dressing(group);
        ASSERT_NE(dressing, nullptr) << group;
        // The search starts at the group, so one call covers all the scenery under it.
        EXPECT_FALSE(ringed(*dressing)) << group;
        for (auto* child : dressing->GetTransform().Children())
            EXPECT_NE(child->Owner().Name(), "Tree") << "a broadleaf tree in the dressing looks choppable";
    }
}

TEST_F(HarvestableIslandTest, NearAGeneratorItsPipsShowWhatIsLeftAndEveryBlowFlashesIt) {
    auto* tree = FirstOf(ResourceGeneratorType::Tree);
    ASSERT_NE(tree, nullptr);
    auto* display = tree->GetComponent<Resource::GeneratorHealthDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->PipsShown()) << "shown while the player is far";
    // One pip stands for one point of health, which is what lets the lit pips be compared with the
    // current health below.
    EXPECT_EQ(display->PipCount(), tree->MaxHealth());

    const glm::vec3 at = tree->GetTransform().Position();
    player->GetTransform().SetPosition(at + glm::vec3(0, 0, -1.0f));
    // No key is pressed: standing 1 m from the tree is enough for the player to strike. The loop
    // ends with the first blow, or gives up after 240 frames, which is 4 s.
    for (int frame = 0; frame < 240 && tree->CurrentHealth() == tree->MaxHealth(); ++frame) Step();
    ASSERT_LT(tree->CurrentHealth(), tree->MaxHealth()) << "the tree was never struck";
    // Must come before any further step, because the flash is short.
    EXPECT_TRUE(display->Flashing()) << "no flash at the blow";
    Step();
    EXPECT_TRUE(display->PipsShown());
    EXPECT_EQ(display->LitPips(), tree->CurrentHealth());
    // With the step above, 21 frames or 0.35 s have passed since the blow.
    Step(20);
    EXPECT_FALSE(display->Flashing()) << "the flash lasts a moment";

    // Moves the player out of the tree's range in one jump; two frames are enough for the pips to
    // go.
    player->GetTransform().SetPosition({0.0f, 0.3f, -2.0f});
    Step(2);
    EXPECT_FALSE(display->PipsShown()) << "still shown once the player left";
}

TEST_F(HarvestableIslandTest, ASpentDepositLeavesFlatRubbleAndItsItemsWaitOutThePickUpDelay) {
    auto* collector = AllOf<Player::PlayerCollectResourceItem>().front();
    auto* bush = FirstOf(ResourceGeneratorType::RedBerryBush);
    ASSERT_NE(bush, nullptr);
    player->GetTransform().SetPosition(bush->GetTransform().Position() + glm::vec3(0, 0, -1.0f));
    // Allows up to 600 frames, 10 s, for the player to fell the bush unaided, and stops at the
    // frame in which it is spent.
    for (int frame = 0; frame < 600 && !bush->HasBeenDepleted(); ++frame) Step();
    ASSERT_TRUE(bush->HasBeenDepleted());
    // 0.6 s from the burst: the items lie about the player, none taken yet.
    int taken = 0, items = 0;
    // Looks at the items after every frame, so one collected early is noticed even if it is gone
    // by the end. An item may be counted many times, which does no harm as only zero passes.
    for (int frame = 0; frame < 33; ++frame) {
        Step();
        for (auto* item : AllOf<Resource::ResourceItem>()) taken += item->IsCollected();
    }
    for (auto* item : AllOf<Resource::ResourceItem>()) {
        ++items;
        EXPECT_NE(item->GetGameObject().Layer(), collector->resourceItemLayer.LayerIndex())
            << "the item's body is on the layer the collector takes";
    }
    // Guards the checks around it: with no items at all they would pass without having tested
    // anything.
    EXPECT_GT(items, 0);
    EXPECT_EQ(taken, 0) << "collected before the pick-up delay ended";
    // Once it is over, walking onto an item takes it.
    auto* item = AllOf<Resource::ResourceItem>().front();
    Step(10);
    // The factor drops the height and keeps the place on the ground: an item at (2, 0.4, 5) puts
    // the player at (2, 0, 5).
    player->GetTransform().SetPosition(item->GetTransform().Position() * glm::vec3(1, 0, 1));
    Step(3);
    EXPECT_TRUE(item->IsCollected()) << "not collected after the delay";

    for (auto* renderer : bush->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
        // Other meshes under the bush are passed over; only the twigs are held to the height
        // limit, measured in world space.
        if (renderer->GetGameObject().Name() != "Twigs") continue;
        EXPECT_LT(renderer->WorldBounds().Size().y, 0.1f) << "rubble is flat";
    }
}

}  // namespace
