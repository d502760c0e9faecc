/*
 * Gates a trigger collider behind a timer: OnSpawn turns it off and starts the timer, and the
 * completion callback added in OnStart turns it on again.
 */
#include "game/resource/ResourceItemProximityColliderControl.h"

#include "engine/physics/Collider.h"
#include "game/idle/SetTimer.h"

namespace Resource {

void ResourceItemProximityColliderControl::OnStart() {
    if (auto* timer = triggerEnableTimer.Get())
        timer->TimerCompleteAction.Add(this, [this] {
            if (auto* trigger = triggerCollider.Get()) trigger->SetEnabled(true);
        });
}

void ResourceItemProximityColliderControl::OnSpawn() {
    // Off before the timer starts, so the timer's completion has the last word.
    Disable();
    if (auto* timer = triggerEnableTimer.Get()) timer->ActivateTimer(true);
}

void ResourceItemProximityColliderControl::Disable() {
    if (auto* trigger = triggerCollider.Get()) trigger->SetEnabled(false);
    if (auto* timer = triggerEnableTimer.Get()) timer->ActivateTimer(false);
}

}  // namespace Resource
