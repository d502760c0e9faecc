/*
 * Keeps a list of the attackable targets in reach and picks one of them to attack. Enter and exit
 * contacts pass a layer filter, are resolved from the collider's object to a target, change the
 * list and then run ChooseAttackTarget. That step drops gone or depleted entries, takes the
 * weakest target that CanAttack allows and invokes the start hooks. StopAttacking clears the
 * choice when the list runs empty or targeting is paused.
 */
#include "game/player/AttackController.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/player/AttackableComponent.h"

bool AttackController::OnAttackLayer(const engine::Collider& collider) const {
    const int layer = collider.GetGameObject().Layer();
    return std::any_of(
        attackLayers.begin(), attackLayers.end(),
        [layer](const Zelk::General::SingleLayer& entry) { return entry.LayerIndex() == layer; });
}

std::vector<AttackableComponent*> AttackController::TargetsInsideAreaOfInfluence() const {
    std::vector<AttackableComponent*> result;
    for (const auto& ref : targetsInsideAreaOfInfluence)
        if (auto* target = ref.Get()) result.push_back(target);
    return result;
}

void AttackController::OnDetectTriggerEnter(engine::Collider* collider) {
    if (!collider || !OnAttackLayer(*collider)) return;
    AttackableComponent* target = nullptr;
    if (!AttackableComponent::TryGetAttackableComponent(collider->GetGameObject(), target)) return;
    // A target with several colliders can send several enter contacts, yet it is listed and
    // announced once.
    for (const auto& ref : targetsInsideAreaOfInfluence)
        if (ref.Get() == target) return;
    targetsInsideAreaOfInfluence.emplace_back(target);
    OnTargetEnterAreaOfInfluence(*target);
    ChooseAttackTarget();
}

void AttackController::OnDetectTriggerExit(engine::Collider* collider) {
    if (!collider || !OnAttackLayer(*collider)) return;
    AttackableComponent* target = nullptr;
    if (!AttackableComponent::TryGetAttackableComponent(collider->GetGameObject(), target)) return;
    auto found =
        std::find_if(targetsInsideAreaOfInfluence.begin(), targetsInsideAreaOfInfluence.end(),
                     [target](const engine::Ref<AttackableComponent>& ref) { return ref.Get() == target; });
    if (found != targetsInsideAreaOfInfluence.end()) {
        targetsInsideAreaOfInfluence.erase(found);
        OnTargetExitAreaOfInfluence(*target);
    }
    ChooseAttackTarget();
}

// Contacts go on updating the list during a pause, since only the choice is skipped, so resuming
// picks from what is in reach at that moment.
void AttackController::PauseTargeting(bool pause) {
    pauseTargeting = pause;
    if (pause)
        StopAttacking();
    else
        ChooseAttackTarget();
}

void AttackController::ChooseAttackTarget() {
    if (pauseTargeting) return;
    // A depleted target sends no exit contact, so it leaves here; its bubble goes with it, or it would
    // hang over the spot and never return to the pool.
    std::vector<engine::Ref<AttackableComponent>> kept;
    kept.reserve(targetsInsideAreaOfInfluence.size());
    for (const auto& ref : targetsInsideAreaOfInfluence) {
        AttackableComponent* target = ref.Get();
        if (!target) continue;
        if (target->CurrentHealth() > 0)
            kept.push_back(ref);
        else
            target->HideRequiredTool();
    }
    targetsInsideAreaOfInfluence = std::move(kept);
    if (targetsInsideAreaOfInfluence.empty()) {
        StopAttacking();
        return;
    }
    AttackableComponent* choice = nullptr;
    for (const auto& ref : targetsInsideAreaOfInfluence) {
        AttackableComponent* target = ref.Get();
        // The pass above kept only refs that resolved to a target with health left, so target is
        // not null here.
        if (!CanAttack(*target)) {
            target->ShowRequiredTool();
            continue;
        }
        // Strictly less keeps the earlier entry on a tie: healths 5, 2, 2 give the second target.
        if (!choice || target->CurrentHealth() < choice->CurrentHealth()) choice = target;
    }
    currentTarget = choice;
    if (!choice) return;
    // Invoked on each successful choice, even when the target is the same as before, so listeners
    // must accept repeats.
    startAttackEvent.Invoke(choice);
    startAttackingWithToolEvent.Invoke(choice->RequiredAttackTool());
}

void AttackController::StopAttacking() {
    if (!currentTarget) {
        currentTarget = nullptr;
        return;
    }
    currentTarget = nullptr;
    stopAttackEvent.Invoke();
}
