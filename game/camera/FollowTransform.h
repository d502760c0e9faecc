#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Zelk::General {

// Makes its object follow another after every frame, snapping or easing, per axis and with an offset.
class FollowTransform : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> followTransform;
    bool FollowWhenAppNotRunning = false;
    bool lerp = false;
    float lerpMovementStrength = 1.0f;  // fraction of the remaining way per second
    float lerpRotationStrength = 1.0f;
    bool matchRotation = false;
    bool followX = true;
    bool followY = true;
    bool followZ = true;
    glm::vec3 offset{0.0f};

    void SetFollowTarget(engine::GameObject* target) { followTransform = target; }
    void SetOffset(glm::vec3 value) { offset = value; }
    void MatchTarget();
    void UpdateFollow(bool snapToTarget);

protected:
    void OnLateUpdate() override { UpdateFollow(!lerp); }
    virtual glm::vec3 Limit(const glm::vec3& desired) const { return desired; }
};

}  // namespace Zelk::General

// A follower kept inside per-axis limits.
class BoundedFollowTransform : public Zelk::General::FollowTransform {
public:
    glm::vec3 min{-1e9f};
    glm::vec3 max{1e9f};

    void EnableLerp();

protected:
    glm::vec3 Limit(const glm::vec3& desired) const override { return glm::clamp(desired, min, max); }
};
