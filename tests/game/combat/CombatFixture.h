/*
 * Sets up a small world for combat tests: ground with a navigation surface first, then the player,
 * then one frame to let them start. Tests add managers and enemies through the helpers, run time
 * with Seconds and measure distances on the floor plane. Everything made here belongs to the
 * scene, and the pointers handed out are not to be deleted.
 */
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/MeleeEnemyController.h"
#include "game/player/PlayerController.h"
#include "tests/support/GameFixture.h"

namespace combat_test {

// Flat walkable ground 40 m square round the origin, a player standing at the origin with 10 health,
// and enemies made to order on it with the shipped enemy animator.
class CombatTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto* island = engine::GameObject::Create("Island");
        // The ground hangs under the object that carries the surface and has its mesh before the
        // surface is added.
        auto* ground = engine::GameObject::Create("Ground", &island->GetTransform());
        ground->AddComponent<engine::MeshRenderer>()->mesh =
            engine::MeshFactory::CreatePlane(glm::vec2(40.0f), 4);
        island->AddComponent<engine::NavMeshSurface>();
        auto* object = engine::GameObject::Create("Player");
        player = object->AddComponent<PlayerController>();
        // Set before the first frame, so that the player starts with it.
        player->baseMaxHealth = 10;
        Frames(1);
    }

    EnemyManager* MakeManager() {
        auto* camp = engine::GameObject::Create("Camp");
        // Inactive until the death effect is set, so the manager does not come alive without it.
        camp->SetActive(false);
        auto* manager = camp->AddComponent<EnemyManager>();
        manager->deathParticleTemplate =
            engine::Resources::Load<engine::Template>("Prefabs/Enemies/DeathEffect");
        camp->SetActive(true);
        return manager;
    }

    // An enemy at the point; one that does not walk has no agent, so nothing moves it off the point.
    MeleeEnemyController* MakeEnemy(const glm::vec3& at, bool walks = true,
                                    engine::GameObject* parent = nullptr) {
        auto* object = engine::GameObject::Create("Enemy", parent ? &parent->GetTransform() : nullptr);
        // Placed before the agent is added, so that the agent starts from this point and not from
        // the origin.
        object->GetTransform().SetPosition(at);
        // The parts the enemy's clips move.
        auto* model = engine::GameObject::Create("Model", &object->GetTransform());
        // The clips find the parts by name, so the names must match those in the animator's clips.
        for (const char* part : {"Body", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"})
            engine::GameObject::Create(part, &model->GetTransform());
        auto* body = object->AddComponent<engine::CapsuleCollider>();
        engine::NavMeshAgent* agent = nullptr;
        if (walks) {
            agent = object->AddComponent<engine::NavMeshAgent>();
            agent->speed = 3.0f;
            agent->acceleration = 20.0f;
            // Less than the attack range of 1.5 below, so a walking enemy comes close enough to
            // strike before it stops.
            agent->stoppingDistance = 0.5f;
        }
        auto* animator = object->AddComponent<engine::Animator>();
        animator->controller = engine::Resources::Load<engine::AnimatorController>("Animators/Enemy");
        auto* enemy = object->AddComponent<MeleeEnemyController>();
        // Stays null for an enemy that does not walk.
        enemy->agent = agent;
        enemy->animator = animator;
        enemy->collider = body;
        enemy->baseMaxHealth = 3;
        enemy->aggroRange = 8.0f;
        enemy->attackRange = 1.5f;
        enemy->attackCooldown = 1.0f;
        enemy->pathRefreshRate = 0.1f;
        return enemy;
    }

    // Leaves out height: from the origin to (3, 5, 4) is 5.
    static float Flat(const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }
    float FromPlayer(const EnemyController* enemy) const {
        return Flat(enemy->GetTransform().Position(), player->GetTransform().Position());
    }
    // Seconds of 60 frames a second.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Made anew by SetUp for each test.
    PlayerController* player = nullptr;
};

}  // namespace combat_test
