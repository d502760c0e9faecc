/*
 * Turns an object a little each frame toward a target, or toward movementParent's forward when no
 * target is set. The receivers only record what to face and OnUpdate does the turning, which
 * begins after the first heading or target arrives.
 */
#include "game/player/HeadingController.h"

#include <algorithm>

#include "engine/core/Quaternion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

void HeadingController::OnTargetHeadingReceived(glm::vec3 heading) {
    if (lockToCurrentHeadingOrTarget) return;
    targetHeading = heading;
    hasReceivedHeading = true;
    hasTargetTransform = false;
}

void HeadingController::OnTargetReceived(engine::GameObject* target) {
    if (lockToCurrentHeadingOrTarget) return;
    targetTransform = target;
    // A null target also counts as one, so the object holds its rotation instead of following
    // movementParent.
    hasReceivedHeading = true;
    hasTargetTransform = true;
}

void HeadingController::OnTargetColliderReceived(engine::Collider* collider) {
    OnTargetReceived(collider ? &collider->GetGameObject() : nullptr);
}

void HeadingController::OnTargetComponentReceived(engine::Component* component) {
    OnTargetReceived(component ? &component->GetGameObject() : nullptr);
}

void HeadingController::Clear() {
    targetTransform = nullptr;
    hasTargetTransform = false;
}

void HeadingController::OnUpdate() {
    if (!hasReceivedHeading) return;
    auto* turned = thisTransform.Get();
    if (!turned) return;
    if (hasTargetTransform) {
        auto* target = targetTransform.Get();
        // A target that is gone turns nothing until a new target, a heading or Clear arrives.
        if (!target) return;
        glm::vec3 toTarget = target->GetTransform().Position() - turned->GetTransform().Position();
        // Dropping the height difference keeps the object upright when the target is higher or
        // lower.
        toTarget.y = 0.0f;
        // Normalizing a vector of almost no length would give an unusable direction.
        if (glm::dot(toTarget, toTarget) < 1e-8f) return;
        targetHeading = glm::normalize(toTarget);
    } else {
        auto* parent = movementParent.Get();
        if (!parent) return;
        targetHeading = parent->GetTransform().Forward();
    }
    if (glm::dot(targetHeading, targetHeading) < 1e-8f) return;
    const glm::quat look = engine::LookRotation(glm::normalize(targetHeading));
    // Speed 10 at 0.02 s covers 0.2 of the remaining turn; the cap at 1 prevents overshoot on long
    // frames.
    const float fraction = std::clamp(turnSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    glm::quat from = turned->GetTransform().Rotation();
    // A quaternion and its negative are the same rotation; matching signs makes the blend take the
    // shorter way round.
    if (glm::dot(from, look) < 0.0f) from = -from;
    turned->GetTransform().SetRotation(glm::normalize(glm::mix(from, look, fraction)));
}
