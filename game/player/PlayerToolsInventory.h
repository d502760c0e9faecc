#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"

namespace Player {

// Which tools the player owns. Nothing removes a tool; the list itself is not saved.
class PlayerToolsInventory : public engine::Behaviour {
public:
    std::vector<ToolType> Tools;
    engine::Hook<ToolType> addedToolToInventoryEvent;

    bool HasTool(ToolType type) const;
    void AddTool(ToolType type);
    // AddTool, then the hook once more.
    void DebugAddTool(ToolType type);
};

}  // namespace Player
