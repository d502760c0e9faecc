/*
 * Moves an object to its target's position plus offset, with each axis that is switched off
 * keeping its present value. The wanted point goes through the virtual Limit before it is used,
 * which is how the bounded follower keeps both snapping and easing inside its box.
 */
#include "game/camera/FollowTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"

namespace Zelk::General {

// Copies the target's position as it stands: offset, the axis switches and Limit play no part
// here.
void FollowTransform::MatchTarget() {
    auto* target = followTransform.Get();
    if (!target) return;
    GetTransform().SetPosition(target->GetTransform().Position());
    if (matchRotation) GetTransform().SetRotation(target->GetTransform().Rotation());
}

void FollowTransform::UpdateFollow(bool snapToTarget) {
    auto* target = followTransform.Get();
    if (!target) return;
    auto& own = GetTransform();
    const glm::vec3 at = own.Position();
    const glm::vec3 goal = target->GetTransform().Position() + offset;
    const glm::vec3 desired =
        Limit({followX ? goal.x : at.x, followY ? goal.y : at.y, followZ ? goal.z : at.z});
    if (snapToTarget) {
        own.SetPosition(desired);
        if (matchRotation) own.SetRotation(target->GetTransform().Rotation());
        return;
    }
    const float dt = engine::Time::DeltaTime();
    // At strength 5 and a 0.02 s frame this covers a tenth of the remaining way. The clamp keeps a
    // long frame from overshooting: 5 times 0.5 s would give 2.5 and is cut to 1.
    own.SetPosition(at + (desired - at) * std::clamp(lerpMovementStrength * dt, 0.0f, 1.0f));
    if (matchRotation)
        own.SetRotation(
            engine::Slerp(own.Rotation(), target->GetTransform().Rotation(), lerpRotationStrength * dt));
}

}  // namespace Zelk::General

void BoundedFollowTransform::EnableLerp() {
    if (auto* target = followTransform.Get()) {
        const glm::vec3 at = GetTransform().Position();
        const glm::vec3 goal = target->GetTransform().Position() + offset;
        // Jumps to the limited goal once, so that easing starts with no distance to make up.
        GetTransform().SetPosition(
            Limit({followX ? goal.x : at.x, followY ? goal.y : at.y, followZ ? goal.z : at.z}));
    }
    lerp = true;
}
