/*
 * Adds a tool only when a linear search does not find it, and then announces it through the hook.
 */
#include "game/player/PlayerToolsInventory.h"

#include <algorithm>

namespace Player {

bool PlayerToolsInventory::HasTool(ToolType type) const {
    return std::find(Tools.begin(), Tools.end(), type) != Tools.end();
}

void PlayerToolsInventory::AddTool(ToolType type) {
    if (HasTool(type)) return;
    Tools.push_back(type);
    addedToolToInventoryEvent.Invoke(type);
}

void PlayerToolsInventory::DebugAddTool(ToolType type) {
    AddTool(type);
    // A new tool thus fires the hook twice, an owned one once.
    addedToolToInventoryEvent.Invoke(type);
}

}  // namespace Player
