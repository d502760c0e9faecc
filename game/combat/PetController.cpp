/*
 * Sends the agent to its target's current position at intervals and passes the agent's speed to
 * the animator every frame.
 */
#include "game/combat/PetController.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

const int PetController::SpeedId = engine::Animator::StringToHash("Speed");

void PetController::OnUpdate() {
    auto* walker = agent.Get();
    const float now = engine::Time::TimeSinceStart();
    if (now > lastPathRefreshTime + pathRefreshFrequency) {
        if (walker && target) walker->SetDestination(target->GetTransform().Position());
        // Noted even when no destination was set, so a target assigned later waits for the next
        // refresh.
        lastPathRefreshTime = now;
    }
    if (auto* anim = animator.Get()) anim->SetFloat(SpeedId, walker ? glm::length(walker->Velocity()) : 0.0f);
}
