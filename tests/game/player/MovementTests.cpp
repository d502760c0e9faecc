/*
 * Covers how the player moves and what its movement touches. A joystick held in code feeds the
 * player controller, and the frames run afterwards turn that input into travel, facing and run
 * events. Further tests add a heading controller, a loose crate or an item collector to the same
 * player. Expected distances follow from 60 frames a second and a top speed of 3 units a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/player/CollisionBroadcaster.h"
#include "game/player/HeadingController.h"
#include "game/player/PlayerController.h"
#include "game/resource/PlayerCollectResourceItem.h"
#include "game/resource/ResourceItem.h"
#include "game/resource/ResourceItemSpawnBrake.h"
#include "tests/support/GameFixture.h"

namespace {

// Builds a player driven by an on-screen stick and records its run events in told for the whole
// length of a test.
class MovementTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto* canvas = engine::GameObject::Create("HUD");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* stickObject = engine::GameObject::Create("Stick", &canvas->GetTransform());
        stickObject->AddComponent<engine::RectTransform>();
        stick = stickObject->AddComponent<engine::Joystick>();
        stick->deadZone = 0.1f;
        // With keyboard and gamepad input off, the stick moves through Hold and ReleaseHold alone,
        // so devices on the test machine cannot disturb a run.
        stick->keyboardInput = false;
        stick->gamepadInput = false;
        auto* object = engine::GameObject::Create("Player");
        // A kinematic body is not moved by gravity or forces, so the distances measured come from
        // the controller.
        object->AddComponent<engine::Rigidbody>()->isKinematic = true;
        object->AddComponent<engine::CapsuleCollider>();
        player = object->AddComponent<PlayerController>();
        player->controlJoystick = stick;
        player->maxSpeed = 3.0f;
        player->onStartRun.AddListener([this] { told.push_back("start"); });
        player->onEndRun.AddListener([this] { told.push_back("end"); });
        Frames(1);
    }
    engine::Joystick* stick = nullptr;
    PlayerController* player = nullptr;
    std::vector<std::string> told;
};

TEST_F(MovementTest, AnyPushPastTheDeadZoneWalksAtFullSpeedAlongTheStickAndFacesThatWay) {
    struct Case {
        glm::vec2 stick;
        glm::vec3 step;  // world units over 30 frames at 3 units a second
    };
    // 30 frames are half a second, so each step is 3 * 0.5 = 1.5 units long. A push of 0.15, just
    // past the dead zone of 0.1, already gives all of it. The diagonal splits it into 1.5 /
    // sqrt(2) = 1.06066 on each axis, and the stick's y becomes the world's z.
    for (const Case& c : {Case{{0.0f, 0.15f}, {0, 0, 1.5f}}, Case{{1.0f, 0.0f}, {1.5f, 0, 0}},
                          Case{{-0.5f, -0.5f}, {-1.06066f, 0, -1.06066f}}}) {
        // The player is not put back between cases, so each one measures from where the last one
        // ended.
        const glm::vec3 from = player->GetTransform().Position();
        stick->Hold(c.stick);
        Frames(30);
        const glm::vec3 moved = player->GetTransform().Position() - from;
        EXPECT_NEAR(moved.x, c.step.x, 0.02f);
        EXPECT_NEAR(moved.z, c.step.z, 0.02f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(player->Speed(), 3.0f);
        const glm::vec3 facing = player->GetTransform().Forward();
        EXPECT_GT(glm::dot(facing, glm::normalize(c.step)), 0.999f);
    }
    // 0.05 lies under the dead zone of 0.1, so this ends the run. The stick went from case to case
    // without a release, which is why a single start is expected.
    stick->Hold({0.05f, 0.0f});
    Frames(5);
    EXPECT_EQ(player->Speed(), 0.0f) << "inside the dead zone";
    EXPECT_EQ(told, (std::vector<std::string>{"start", "end"})) << "once each";
}

TEST_F(MovementTest, TheHeadingTurnsTowardATargetAndBackToTheWayOfTravel) {
    auto* model = engine::GameObject::Create("Model", &player->GetTransform());
    auto* heading = player->GetGameObject().AddComponent<HeadingController>();
    heading->thisTransform = model;
    heading->movementParent = &player->GetGameObject();
    heading->turnSpeed = 30.0f;
    auto* target = engine::GameObject::Create("Tree");
    // The target is 3 units up to show that the height is dropped: from the origin, the heading
    // must come out as (1, 0, 0).
    target->GetTransform().SetPosition({5, 3, 0});
    heading->OnTargetReceived(target);
    Frames(20);
    EXPECT_GT(glm::dot(model->GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.99f)
        << "level, toward the target";
    heading->LockHeading(true);
    // While the heading is locked, losing the target must not clear it.
    heading->OnTargetReceived(nullptr);
    EXPECT_EQ(heading->TargetTransform(), target) << "locked";
    // Clear works although the lock was not lifted first, and the model turns back to the player's
    // own forward direction.
    heading->Clear();
    Frames(20);
    EXPECT_GT(glm::dot(model->GetTransform().Forward(), player->GetTransform().Forward()), 0.99f);
}

TEST_F(MovementTest, WalkingIntoALoosePhysicsObjectPushesItOnlyWithTheStickHeld) {
    for (bool held : {false, true}) {
        auto* crate = engine::GameObject::Create("Crate");
        crate->SetTag("PhysicsObject");
        // Put just ahead on z, the way the stick will push, so a shove shows as a positive z
        // velocity.
        crate->GetTransform().SetPosition(player->GetTransform().Position() + glm::vec3(0, 0.5f, 0.8f));
        crate->AddComponent<engine::BoxCollider>();
        auto* body = crate->AddComponent<engine::Rigidbody>();
        // Without gravity the crate does not fall, so its speed tells of the push alone.
        body->useGravity = false;
        if (held)
            stick->Hold({0.0f, 1.0f});
        else
            stick->ReleaseHold();
        Frames(6);
        if (held)
            EXPECT_GT(body->Velocity().z, 0.01f) << "pushed away from the player";
        else
            EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 0.2f) << "a force of 0 with the stick let go";
        // The crate and the held stick are both cleared, and two frames run, so the next round
        // meets neither.
        engine::Destroy(crate);
        stick->ReleaseHold();
        Frames(2);
    }
}

// The collector takes items on its layer once each, and the landing brake waits 0.2 s and the floor.
TEST_F(MovementTest, CollectingTakesItemsOnItsLayerOnceAndTheBrakeWaitsForTheFloor) {
    auto* collector = player->GetGameObject().AddComponent<Player::PlayerCollectResourceItem>();
    collector->resourceItemLayer.Set(11);
    std::vector<Resource::ResourceItem*> collected;
    collector->collectItemEvent.AddListener([&](Resource::ResourceItem* item) { collected.push_back(item); });
    // The item's collider and body are assigned by hand, because the collector's contact and the
    // brake below both work with them.
    auto makeItem = [](int layer) {
        auto* object = engine::GameObject::Create("Item");
        object->SetLayer(layer);
        auto* item = object->AddComponent<Resource::ResourceItem>();
        item->collider = object->AddComponent<engine::SphereCollider>();
        item->physicsBody = object->AddComponent<engine::Rigidbody>();
        return item;
    };
    auto* onLayer = makeItem(11);
    auto* offLayer = makeItem(12);
    Frames(1);
    collector->OnPlayerTriggerEnter(onLayer->collider.Get());
    // A repeated contact with a collected item must not tell collectItemEvent again, and layer 12
    // is not in the collector's mask.
    collector->OnPlayerTriggerEnter(onLayer->collider.Get());
    collector->OnPlayerTriggerEnter(offLayer->collider.Get());
    EXPECT_EQ(collected, (std::vector<Resource::ResourceItem*>{onLayer}));
    // Once collected, the item is out of the hands of physics: it neither falls nor reacts to
    // forces.
    EXPECT_TRUE(onLayer->PhysicsBody()->isKinematic);
    EXPECT_FALSE(onLayer->PhysicsBody()->useGravity);

    // The delays give 6 and 18 frames. With the 4 frames run after the item is set down, the
    // checks come about 0.17 s and 0.37 s after OnSpawn, one on each side of the 0.2 s wait.
    for (float delay : {0.1f, 0.3f}) {
        auto* item = makeItem(11);
        auto* brake = item->GetGameObject().AddComponent<Resource::ResourceItemSpawnBrake>();
        brake->floorLayer.Set(10);
        brake->physicsBody = item->physicsBody;
        // Starts well above the floor, whose top is at y = 0, and 20 units along x, away from the
        // player.
        item->GetTransform().SetPosition({20, 2.0f, 0});
        auto* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(10);
        floor->GetTransform().SetPosition({20, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {4, 1, 4};
        Frames(1);
        brake->OnSpawn();
        Frames(static_cast<int>(delay * 60));
        // Set down by hand instead of left to fall, so the moment it meets the floor is known.
        item->GetTransform().SetPosition({20, 0.1f, 0});
        Frames(4);
        // A drag of 3 means that the brake has taken hold. Touching the floor too early leaves it
        // at 0.
        EXPECT_EQ(item->PhysicsBody()->drag, delay < 0.2f ? 0.0f : 3.0f) << delay;
        engine::Destroy(floor);
        engine::Destroy(&item->GetGameObject());
        Frames(1);
    }
}

}  // namespace
