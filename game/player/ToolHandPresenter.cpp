/*
 * Brings the equipped tool into view through its own equip transition, then starts tool use if
 * swingOnEquip is set.
 */
#include "game/player/ToolHandPresenter.h"

#include "game/player/PlayerToolsController.h"
#include "game/player/ToolPhysical.h"

namespace Player {

void ToolHandPresenter::ShowEquipped(ToolType type) {
    auto* controller = toolsController.Get();
    if (!controller) return;
    if (auto* tool = controller->PhysicalTool(type)) tool->EnableTool(true);
    if (swingOnEquip) controller->UseTool(true);
}

}  // namespace Player
