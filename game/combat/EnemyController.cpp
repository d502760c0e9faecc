/*
 * Takes an enemy from its start to its removal on top of DamageableActor. Being enabled puts it on
 * the manager's list and being disabled takes it off. When its health runs out it stops colliding,
 * plays its death, disables itself and leaves the rest to the Despawn routine, which destroys the
 * object.
 */
#include "game/combat/EnemyController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/HealthBar.h"

const int EnemyController::HurtId = engine::Animator::StringToHash("Hurt");
const int EnemyController::DeadId = engine::Animator::StringToHash("Dead");

// Without a collider this is a box of no size at the enemy's own position.
engine::Bounds EnemyController::GetBounds() const {
    if (auto* body = collider.Get()) return body->Bounds();
    return engine::Bounds(GetTransform().Position(), glm::vec3(0.0f));
}

void EnemyController::OnStart() {
    DamageableActor::OnStart();
    // Read here, before the first update overwrites the agent's speed with the actor's current
    // one; later the configured value could no longer be found there.
    if (auto* walker = agent.Get()) maxSpeed = walker->speed;
    auto barTemplate = engine::Resources::Load<engine::Template>(HealthBar::TemplatePath);
    if (!barTemplate) {
        engine::Log::Warning("{}: no health bar template at {}", Name(), HealthBar::TemplatePath);
        return;
    }
    if (auto* clone = engine::Instantiate(barTemplate))
        if (auto* bar = clone->GetComponent<HealthBar>()) bar->Setup(this);
}

void EnemyController::OnUpdate() {
    // The base step runs first, so the agent gets the speed as that step leaves it.
    DamageableActor::OnUpdate();
    if (auto* walker = agent.Get()) walker->speed = speed;
}

void EnemyController::OnEnable() {
    if (auto* manager = EnemyManager::Instance()) manager->AddEnemy(this);
}

void EnemyController::OnDisable() {
    LeaveManager();
}

void EnemyController::OnDestroy() {
    DamageableActor::OnDestroy();
    LeaveManager();
}

void EnemyController::LeaveManager() {
    // An enemy going with its unloading scene leaves no list behind to keep tidy.
    if (!GetGameObject().GetScene().IsLoaded()) return;
    if (auto* manager = EnemyManager::Instance()) manager->RemoveEnemy(this);
}

void EnemyController::OnLoseHealth(int amount) {
    DamageableActor::OnLoseHealth(amount);
    if (auto* anim = animator.Get()) anim->SetTrigger(HurtId);
}

void EnemyController::OnHealthDepleted() {
    DamageableActor::OnHealthDepleted();
    // Switched off at once, so the body does not block or get struck while it lies there.
    if (auto* body = collider.Get()) body->SetEnabled(false);
    if (auto* anim = animator.Get()) anim->SetBool(DeadId, true);
    // Disabled, it takes no more frame steps and leaves the manager's list; its routine goes on.
    SetEnabled(false);
    StartRoutine(Despawn());
}

// Waits out the lying time, shrinks the body over the following frames, places the death effect
// and only then destroys the object, whose transform is needed up to that point.
engine::Routine EnemyController::Despawn() {
    despawning = true;
    auto& transform = GetTransform();
    // The full scale is kept because each step shrinks from it, not from the last result, and
    // because the effect takes it when the body is almost gone.
    const glm::vec3 scale = transform.LocalScale();
    co_await engine::WaitForSeconds(LieSeconds);
    float t = 0.0f;  // seconds into the shrink
    while (t < ShrinkSeconds) {
        // At t = 0.1 of 0.25 seconds the factor is 1 - 0.4 = 0.6. The first step has t = 0 and
        // leaves the size unchanged.
        transform.SetLocalScale(scale * (1.0f - std::clamp(t / ShrinkSeconds, 0.0f, 1.0f)));
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // Manager and effect are both optional; without them the enemy goes with no effect.
    if (auto* manager = EnemyManager::Instance())
        if (auto* effect = manager->GetDeathParticles()) {
            effect->GetTransform().SetLocalScale(scale);
            effect->GetTransform().SetPosition(transform.Position());
        }
    engine::Destroy(&GetGameObject());
}
