/*
 * Declares a turning component that other objects feed with targets or headings. While LockHeading
 * is on, new ones are ignored, but turning toward the current one goes on and Clear still works.
 */
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

// Turns the visible character toward a target, or back to the direction of travel.
class HeadingController : public engine::Behaviour {
public:
    float turnSpeed = 1.0f;  // fraction of the remaining turn per second
    engine::Ref<engine::GameObject> thisTransform;
    // Its forward direction is faced when there is no target.
    engine::Ref<engine::GameObject> movementParent;

    void OnTargetHeadingReceived(glm::vec3 heading);
    void OnTargetReceived(engine::GameObject* target);
    void OnTargetColliderReceived(engine::Collider* collider);
    void OnTargetComponentReceived(engine::Component* component);
    void Clear();
    void LockHeading(bool locked) { lockToCurrentHeadingOrTarget = locked; }

    bool HasTargetTransform() const { return hasTargetTransform; }
    engine::GameObject* TargetTransform() const { return targetTransform.Get(); }

protected:
    void OnUpdate() override;

private:
    engine::Ref<engine::GameObject> targetTransform;
    // Kept apart from the ref, so a target that has gone can be told from having none.
    bool hasTargetTransform = false;
    glm::vec3 targetHeading{0.0f, 0.0f, 1.0f};
    bool hasReceivedHeading = false;
    bool lockToCurrentHeadingOrTarget = false;
};
