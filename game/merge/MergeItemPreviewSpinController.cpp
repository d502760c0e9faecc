/*
 * Turns a preview object about the up axis, switching between two states. While waiting for a
 * touch, each update turns it at currentSpinSpeed and eases that speed towards the idle one. A
 * press whose ray hits the preview's layers starts manual spinning, in which Drag sets the
 * rotation from the press and records angle samples. The release hands those samples to Flick,
 * which derives a new currentSpinSpeed for the idle path to use.
 */
#include "game/merge/MergeItemPreviewSpinController.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/merge/ScreenHelper.h"

namespace Merge {

void MergeItemPreviewSpinController::OnEnable() {
    GetTransform().SetLocalRotation(engine::IdentityRotation());
    currentSpinSpeed = idleSpinSpeed;
    rotationAccelerationKeyframes.clear();
}

void MergeItemPreviewSpinController::OnUpdate() {
    const float deltaTime = engine::Time::DeltaTime();
    const engine::PointerState pointer = engine::Input::PrimaryPointer();
    if (currentState == State::WaitingForTouch) {
        if (!pointer.pressedThisFrame) {
            IdleSpin(deltaTime);
            return;
        }
        // A press that misses keeps the waiting state; the idle turn only pauses for this frame.
        if (!PressHitsPreview(pointer.position)) return;
        currentState = State::ManuallySpinning;
        touchDownPos = pointer.position;
        // Drag measures from this position and rotation until the release, so both are taken once,
        // at the press.
        touchDownRotation = GetTransform().LocalRotation();
    }
    if (pointer.releasedThisFrame)
        Flick(deltaTime);
    else
        Drag(pointer.position);
}

bool MergeItemPreviewSpinController::PressHitsPreview(const glm::vec2& pointer) const {
    const engine::Camera* view = inputCamera.Get();
    // Without a camera there is no ray, so no press can start a drag.
    if (!view) return false;
    return engine::Physics::Raycast(view->ScreenPointToRay(pointer), InputRayLength, inputLayerMask);
}

void MergeItemPreviewSpinController::IdleSpin(float deltaTime) {
    // A weak or backwards flick gives way to the idle turn.
    if (idleSpinSpeed > std::fabs(currentSpinSpeed)) currentSpinSpeed = idleSpinSpeed;
    // The target takes the sign of the current speed, so a flick keeps its direction: -300 eases
    // towards -20. With a strength of 0.6 and a 0.02 s frame the factor is 0.012, and 300 drops to
    // 296.64.
    currentSpinSpeed = engine::Lerp(currentSpinSpeed, idleSpinSpeed * engine::Sign(currentSpinSpeed),
                                    deccelerateStrength * deltaTime);
    auto& transform = GetTransform();
    transform.RotateAround(transform.Position(), engine::VecUp, deltaTime * currentSpinSpeed);
}

void MergeItemPreviewSpinController::Flick(float deltaTime) {
    currentState = State::WaitingForTouch;
    auto& samples = rotationAccelerationKeyframes;
    if (samples.empty()) {
        currentSpinSpeed = idleSpinSpeed;
        return;
    }
    // The fastest single step of the last moments of the drag sets the spin.
    const float releaseTime = engine::Time::TimeSinceStart();
    // The newest sample is only the reference for the first difference, so a lone sample leaves
    // largestChange at 0.
    float previousAngle = samples.back().angle;
    samples.pop_back();
    float largestChange = 0.0f;
    while (!samples.empty()) {
        const RotationKeyframe sample = samples.back();
        samples.pop_back();
        // Samples come newest first, so this is later minus earlier and keeps the drag's
        // direction: -10 after -4 gives -6.
        const float change = previousAngle - sample.angle;
        if (std::fabs(change) > std::fabs(largestChange)) largestChange = change;
        previousAngle = sample.angle;
        if (releaseTime - sample.time > FlickWindow) break;
    }
    // A frame that took no time (a paused game) gives no speed to divide by.
    if (deltaTime <= 0.0f) {
        currentSpinSpeed = idleSpinSpeed;
        return;
    }
    // A step of -6 degrees in a 0.02 s frame is -300 degrees per second, which a strength of 0.1
    // turns into a spin of -30.
    currentSpinSpeed = engine::Clamp(largestChange / deltaTime * accelerateStrength, -maxAccelerationValue,
                                     maxAccelerationValue);
}

void MergeItemPreviewSpinController::Drag(const glm::vec2& pointer) {
    const float inches = Zelk::General::ScreenHelper::ConvertPixelsToInches(pointer.x - touchDownPos.x);
    // Dragging right turns the model clockwise seen from above.
    const float angle = engine::Approximately(inches, 0.0f) ? 0.0f : inches / inchesForFullSpin * -360.0f;
    auto& transform = GetTransform();
    // The angle is the whole turn since the press, so the press rotation is put back first;
    // otherwise each frame would add the full drag again. With 2.5 inches for a full spin, 1.25
    // inches to the right gives -180 degrees.
    transform.SetLocalRotation(touchDownRotation);
    transform.RotateAround(transform.Position(), engine::VecUp, angle);
    rotationAccelerationKeyframes.push_back({engine::Time::TimeSinceStart(), angle});
}

}  // namespace Merge
