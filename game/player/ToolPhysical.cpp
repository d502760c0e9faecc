/*
 * Runs each swing as a small timed state. BeginSwing clears the previous swing and stores the
 * start time, and OnUpdate switches the trigger object on once backswingTime has passed. It then
 * stays on until Reset, a new swing or EnableTool switches it off.
 */
#include "game/player/ToolPhysical.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ui/BaseTransition.h"

namespace Tool {

void ToolPhysical::Reset() {
    if (auto* object = colliderObject.Get()) object->SetActive(false);
    hasCompletedBackswing = false;
    isUsingTool = false;
}

void ToolPhysical::BeginSwing(float now) {
    Reset();
    isUsingTool = true;
    startUseToolTime = now;
}

void ToolPhysical::OnStartUseTool() {
    BeginSwing(engine::Time::TimeSinceStart());
}

void ToolPhysical::EnableTool(bool enable, std::function<void()> onComplete) {
    if (auto* object = colliderObject.Get()) object->SetActive(false);
    auto* transition = equipTransition.Get();
    if (!transition) {
        // With no transition to wait for, the callback runs at once, so a caller that depends on
        // it still continues.
        if (onComplete) onComplete();
        return;
    }
    if (enable)
        transition->TransitionIn(false, std::move(onComplete));
    else
        transition->TransitionOut(false, std::move(onComplete));
}

void ToolPhysical::OnToolTriggerEnter(engine::Collider* collider) {
    if (!toolTriggerEnterAction.Empty()) toolTriggerEnterAction.Invoke(collider);
}

void ToolPhysical::OnUpdate() {
    if (!isUsingTool || hasCompletedBackswing) return;
    if (engine::Time::TimeSinceStart() - startUseToolTime < backswingTime) return;
    hasCompletedBackswing = true;
    if (auto* object = colliderObject.Get()) object->SetActive(true);
}

}  // namespace Tool
