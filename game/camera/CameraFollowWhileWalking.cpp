/*
 * Decides each late update whether the camera belongs to the follower or to the player's pan. It
 * measures the target's step and the pointer's travel, updates the following flag from them, and
 * only while following drives the follower and then moves the touch camera's target to the result.
 */
#include "game/camera/CameraFollowWhileWalking.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/camera/CameraTouchToMove.h"
#include "game/camera/FollowTransform.h"
#include "game/merge/ScreenHelper.h"

void CameraFollowWhileWalking::OnStart() {
    if (auto* followed = follow.Get())
        if (auto* target = followed->followTransform.Get())
            lastTargetPosition = target->GetTransform().Position();
}

void CameraFollowWhileWalking::OnLateUpdate() {
    auto* touch = touchCamera.Get();
    auto* followed = follow.Get();
    if (!touch || !followed) return;
    auto* target = followed->followTransform.Get();
    const float dt = engine::Time::DeltaTime();
    bool walking = false;
    if (target) {
        const glm::vec3 at = target->GetTransform().Position();
        // The limit scales with the frame time: at 0.5 per second and a 0.02 s frame, a step must
        // exceed 0.01. A zero frame time never counts as walking.
        walking = dt > 0.0f && glm::length(at - lastTargetPosition) > walkingSpeed * dt;
        lastTargetPosition = at;
    }
    const engine::PointerState pointer = engine::Input::PrimaryPointer();
    if (pointer.pressedThisFrame) pressPosition = pointer.position;
    const bool dragging = touch->IsPerformingMoveGesture() && pointer.pressed &&
                          Zelk::General::ScreenHelper::ConvertPixelsToInches(
                              glm::length(pointer.position - pressPosition)) > dragInches;
    // A drag wins over walking, and following cannot resume until the pan gesture has ended.
    if (dragging)
        following = false;
    else if (walking && !touch->IsPerformingMoveGesture())
        following = true;
    if (!following) return;
    followed->UpdateFollow(!followed->lerp);
    // The touch camera glides toward its target when no pan runs; kept on the camera, it leaves the
    // follow alone.
    touch->SetPosition(touch->CurrentPosition());
}
