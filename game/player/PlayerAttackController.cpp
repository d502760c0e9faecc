/*
 * Allows an attack when the inventory holds the target's tool; a target refused on entry shows
 * that tool until it leaves.
 */
#include "game/player/PlayerAttackController.h"

#include "game/player/AttackableComponent.h"
#include "game/player/PlayerToolsInventory.h"

namespace Player {

bool PlayerAttackController::CanAttack(AttackableComponent& target) const {
    // With no inventory set, every target is refused.
    auto* inventory = toolsInventory.Get();
    return inventory && inventory->HasTool(target.RequiredAttackTool());
}

void PlayerAttackController::OnTargetEnterAreaOfInfluence(AttackableComponent& target) {
    if (!CanAttack(target)) target.ShowRequiredTool();
}

void PlayerAttackController::OnTargetExitAreaOfInfluence(AttackableComponent& target) {
    // Hides without asking CanAttack again, as the tool may have been gained since entry.
    target.HideRequiredTool();
}

}  // namespace Player
