/*
 * Moves an item a fraction of the remaining way each frame, either after a point that is renewed
 * during a drag or towards a target object. Starting one mode ends the other, so at most one runs.
 * Only the glide has an end: it snaps to the target, restores the stationary layer and then tells
 * its listeners.
 */
#include "game/merge/MergeItemMovement.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ui/TransformExtensions.h"

namespace Merge {
namespace {

// World units from the target at which a glide counts as arrived.
constexpr float ArrivalDistance = 0.01f;

}  // namespace

void MergeItemMovement::ManualMove(const glm::vec3& point) {
    manualMoveTargetPosition = point;
    // ManualMove may be called every frame of a drag, so the layer is changed only on entering the
    // mode.
    if (!inManualMoveMode) SwitchLayer(moveLayer);
    inManualMoveMode = true;
    inAutoMoveMode = false;
}

void MergeItemMovement::AutoMoveToTarget(engine::Transform& target, bool instant, float speedMultiplier) {
    // The owning object is held by reference, not the transform, so OnUpdate can notice that the
    // target has vanished.
    autoMoveTarget = &target.Owner();
    autoMoveSpeedMultiplier = speedMultiplier;
    inManualMoveMode = false;
    inAutoMoveMode = true;
    if (instant) {
        GetTransform().SetPosition(target.Position());
        // Completion is announced before this call returns, so listeners must be added beforehand.
        EndAutoMove();
    }
}

void MergeItemMovement::OnUpdate() {
    const float deltaTime = engine::Time::DeltaTime();
    engine::Transform& transform = GetTransform();
    if (inManualMoveMode) {
        const glm::vec3 position = transform.Position();
        // At strength 10 and a frame of 0.02 s the step is 0.2, so an item 5 units away moves 1. A
        // long frame of 0.2 s would give 2; the clamp to 1 lands it on the point instead of
        // overshooting.
        const float step = std::clamp(manualMoveLerpStrength * deltaTime, 0.0f, 1.0f);
        transform.SetPosition(position + (manualMoveTargetPosition - position) * step);
    }
    if (inAutoMoveMode) {
        auto* target = autoMoveTarget.Get();
        // A target that vanished mid-glide leaves the item where it is, at rest.
        if (!target) {
            EndAutoMove();
            return;
        }
        const glm::vec3 goal = target->GetTransform().Position();
        const glm::vec3 position = transform.Position();
        const float step = std::clamp(autoMoveLerpStrength * autoMoveSpeedMultiplier * deltaTime, 0.0f, 1.0f);
        const glm::vec3 moved = position + (goal - position) * step;
        transform.SetPosition(moved);
        // Covering a fraction of the rest would approach the goal without quite reaching it, so
        // the last bit is snapped.
        if (glm::distance(moved, goal) < ArrivalDistance) {
            transform.SetPosition(goal);
            EndAutoMove();
        }
    }
}

void MergeItemMovement::EndAutoMove() {
    // Cleared before the listeners run, so a new move started by one of them is not cancelled.
    inAutoMoveMode = false;
    SwitchLayer(stationaryLayer);
    completedAutoMovementAction.Invoke();
}

void MergeItemMovement::SwitchLayer(const Zelk::General::SingleLayer& layer) {
    if (!changeLayerOnMove) return;
    Zelk::General::ChangeObjectLayer::ChangeLayer(GetGameObject(), layer.LayerIndex());
}

}  // namespace Merge
