#pragma once

#include "game/player/AttackController.h"

namespace Player {

class PlayerToolsInventory;

// The player may strike a target only with the tool it requires in the inventory; a target it cannot
// strike shows its missing tool.
class PlayerAttackController : public AttackController {
public:
    engine::Ref<PlayerToolsInventory> toolsInventory;

protected:
    bool CanAttack(AttackableComponent& target) const override;
    void OnTargetEnterAreaOfInfluence(AttackableComponent& target) override;
    void OnTargetExitAreaOfInfluence(AttackableComponent& target) override;
};

}  // namespace Player
