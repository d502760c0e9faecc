/*
 * Calls the contact handlers of the damage and relay components directly with contacts built by
 * hand, and checks what comes out: health lost by an enemy, or calls heard by listeners. Small
 * subclasses make the handlers callable from the tests. No collision has to happen, so speed, tag
 * and layer can be set exactly for each case.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/DamageOnCollision.h"
#include "game/player/CollisionBroadcaster.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

// Contacts handed in as the physics world hands them over, without a simulation to aim for them.
class TestDamageOnCollision : public DamageOnCollision {
public:
    using DamageOnCollision::OnCollisionEnter;
};
// The using lines only make the handlers public; the code that runs is the broadcaster's own.
class TestBroadcaster : public CollisionBroadcaster {
public:
    using CollisionBroadcaster::OnCollisionEnter;
    using CollisionBroadcaster::OnCollisionExit;
    using CollisionBroadcaster::OnTriggerEnter;
    using CollisionBroadcaster::OnTriggerExit;
};

using ContactTest = CombatTest;

// The loss is speed squared times 0.5, in whole points: 1 m/s gives 0.5 and takes nothing, 2 gives
// 2, and 3 gives 4.5 and takes 4. At 5 m/s it would be 12.5, more than the enemy's 10 health, so a
// tag, layer or parent wrongly let through shows clearly.
TEST_F(ContactTest, AHitHurtsByTheSquareOfTheSpeedOnlyADamageableOnTheStruckObject) {
    constexpr int kEnemyLayer = 19;
    auto* rock = engine::GameObject::Create("Rock");
    auto* body = rock->AddComponent<engine::Rigidbody>();
    // Nothing but the test may change the rock's speed.
    body->useGravity = false;
    auto* damage = rock->AddComponent<TestDamageOnCollision>();
    damage->rigidbody = body;
    damage->velocityMultiplier = 0.5f;
    damage->damageLayerMask = engine::LayerMask::Of(kEnemyLayer);
    struct Case {
        float speed;  // metres per second
        const char* tag;
        int layer;
        bool onParent;  // the actor on the struck collider's parent, not on its own object
        int loss;
    };
    for (const Case& c :
         {Case{1.0f, "Damageable", kEnemyLayer, false, 0}, Case{2.0f, "Damageable", kEnemyLayer, false, 2},
          Case{3.0f, "Damageable", kEnemyLayer, false, 4}, Case{5.0f, "Untagged", kEnemyLayer, false, 0},
          Case{5.0f, "Damageable", 0, false, 0}, Case{5.0f, "Damageable", kEnemyLayer, true, 0}}) {
        SCOPED_TRACE(c.speed);
        auto* enemy = MakeEnemy({10, 0, 0}, false);
        // Set before the frame below, in which the enemy starts, so that it begins with 10.
        enemy->baseMaxHealth = 10;
        engine::GameObject* struck = &enemy->GetGameObject();
        if (c.onParent) {
            // Tag, layer and collider then go on the limb, while the actor sits on its parent. A
            // search up the hierarchy would find the actor and fail the case.
            struck = engine::GameObject::Create("Limb", &enemy->GetTransform());
            struck->AddComponent<engine::BoxCollider>();
        }
        struck->SetTag(c.tag);
        struck->SetLayer(c.layer);
        Frames(1);
        // Set after the frame and right before the contact, so the simulation has no chance to
        // alter it.
        body->SetVelocity({c.speed, 0, 0});
        engine::Collision hit;
        hit.gameObject = struck;
        hit.collider = struck->GetComponent<engine::Collider>();
        damage->OnCollisionEnter(hit);
        EXPECT_EQ(enemy->CurrentHealth(), 10 - c.loss);
        engine::Destroy(&enemy->GetGameObject());
        // Lets the destroyed enemy go before the next one is made at the same point.
        Frames(1);
    }
}

// Six listeners are attached: two each for collision enter and trigger enter, and one each for
// collision exit and trigger exit. One object touching and leaving both ways is thus heard six
// times.
TEST_F(ContactTest, TheBroadcasterForwardsOnlyContactsFromItsLayersAndByDefaultAll) {
    auto* object = engine::GameObject::Create("Relay");
    auto* relay = object->AddComponent<TestBroadcaster>();
    std::vector<int> heard;  // the other side's layer, per call told, hook and list alike
    // A missing object is noted as -1, which matches no expected layer, so it fails the comparison
    // instead of crashing.
    auto layerOf = [](const engine::GameObject* other) { return other ? other->Layer() : -1; };
    relay->collisionEnterEvent.AddListener(
        [&](engine::GameObject* other) { heard.push_back(layerOf(other)); });
    relay->collisionEnterAction.Add(
        [&](const engine::Collision& c) { heard.push_back(layerOf(c.gameObject.Get())); });
    relay->collisionExitEvent.AddListener(
        [&](engine::GameObject* other) { heard.push_back(layerOf(other)); });
    relay->triggerEnterEvent.AddListener(
        [&](engine::Collider* c) { heard.push_back(c->GetGameObject().Layer()); });
    relay->triggerEnterAction.Add([&](engine::Collider* c) { heard.push_back(c->GetGameObject().Layer()); });
    relay->triggerExitAction.Add([&](engine::Collider* c) { heard.push_back(c->GetGameObject().Layer()); });
    std::vector<engine::Collider*> others;
    for (int layer : {3, 9, 12}) {
        auto* other = engine::GameObject::Create("Other");
        other->SetLayer(layer);
        others.push_back(other->AddComponent<engine::BoxCollider>());
    }
    auto touchAll = [&] {
        // Empties the record first, so each call returns only its own round, as a copy.
        heard.clear();
        for (auto* other : others) {
            engine::Collision contact;
            contact.gameObject = &other->GetGameObject();
            contact.collider = other;
            relay->OnCollisionEnter(contact);
            relay->OnCollisionExit(contact);
            relay->OnTriggerEnter(*other);
            relay->OnTriggerExit(*other);
        }
        return heard;
    };
    EXPECT_EQ(touchAll(), (std::vector<int>{3, 3, 3, 3, 3, 3, 9, 9, 9, 9, 9, 9, 12, 12, 12, 12, 12, 12}))
        << "every layer by default, each contact to its hook and then its list";
    // Changed on the living component, so the mask has to be looked at for each contact. Layers 3
    // and 12 fall silent, and the six calls from 9 remain.
    relay->layerMask = engine::LayerMask::Of(9);
    EXPECT_EQ(touchAll(), (std::vector<int>{9, 9, 9, 9, 9, 9}));
}

}  // namespace
}  // namespace combat_test
