/*
 * Listens to the trigger contacts of the tools under toolsParent and takes health from what they
 * touch. OnStartAttack must run before each swing, because it empties the struck list that stops a
 * second contact from hurting the same target again.
 */
#include "game/player/AttackDamageCalculator.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/player/AttackableComponent.h"
#include "game/player/ToolPhysical.h"

void AttackDamageCalculator::OnStart() {
    auto* parent = toolsParent.Get();
    if (!parent) return;
    for (auto* tool : parent->GetComponentsInChildren<Tool::ToolPhysical>(false))
        tool->toolTriggerEnterAction.Add(this, &AttackDamageCalculator::OnWeaponTriggerEnter);
}

void AttackDamageCalculator::OnWeaponTriggerEnter(engine::Collider* collider) {
    if (!collider) return;
    AttackableComponent* target = nullptr;
    if (!AttackableComponent::TryGetAttackableComponent(collider->GetGameObject(), target)) return;
    if (target->CurrentHealth() < 1) return;
    if (std::any_of(attackStruckComponents.begin(), attackStruckComponents.end(),
                    [target](const engine::Ref<AttackableComponent>& ref) { return ref.Get() == target; }))
        return;
    attackStruckComponents.emplace_back(target);
    target->IncrementHealth(-1);
    // Health was at least 1 before this blow, so a value below 1 means this blow was the one that
    // depleted the target.
    if (target->CurrentHealth() < 1) destroyedAttackableComponentEvent.Invoke();
}
