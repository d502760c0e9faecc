#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/GameEnums.h"

namespace Player {

class PlayerToolsController;

// Shows the newly equipped tool in the hand and starts swinging it in a loop: the scene wires the
// tools controller's equipped hook here, since the controller itself leaves both to the designer.
class ToolHandPresenter : public engine::Behaviour {
public:
    engine::Ref<PlayerToolsController> toolsController;
    bool swingOnEquip = true;

    void ShowEquipped(ToolType type);
};

}  // namespace Player
