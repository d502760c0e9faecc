#pragma once

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"

namespace Tool {
class ToolPhysical;
}

namespace Player {

class PlayerActionController;

// Equips one tool at a time, swings it once or in a loop, and unequips it.
//
// A swing owns the tool it started with: equipping another tool mid-swing switches at once, and when
// the swing ends it is the swung tool that is ended and put away while the new one stays equipped. A
// swing asked for while another runs is remembered and started when that one ends.
class PlayerToolsController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> playerToolsParent;
    engine::Ref<PlayerActionController> playerActionController;
    engine::Hook<ToolType> equippedToolEvent;
    engine::Hook<> useToolEvent;
    engine::Hook<> singleToolUseCompleteEvent;
    engine::Hook<> unequippedToolEvent;

    void OnPlayerReceivedNewTool(ToolType type) { lastReceivedTool = type; }
    void EquipLastReceivedTool();
    void EquipTool(ToolType type);
    void UnequipTool();
    void UseTool(bool loop);
    void Initialize();

    ToolType CurrentEquippedTool() const { return currentEquippedTool; }
    ToolType LastReceivedTool() const { return lastReceivedTool; }
    bool HasInitialized() const { return hasInitialized; }
    bool IsPerformingToolAction() const { return isPerformingToolAction; }
    bool IsUsingTool() const { return isUsingTool; }
    Tool::ToolPhysical* PhysicalTool(ToolType type) const;

protected:
    void OnStart() override;

private:
    void UnequipAtOnce();
    void OnSwingComplete(bool loop);

    ToolType lastReceivedTool = ToolType::Undefined;
    ToolType currentEquippedTool = ToolType::Undefined;
    bool hasInitialized = false;
    std::map<ToolType, engine::Ref<Tool::ToolPhysical>> playerPhysicalTools;
    bool isPerformingToolAction = false;
    bool isUsingTool = false;
    ToolType swingingTool = ToolType::Undefined;
    bool unequipAfterSwing = false;
    bool pendingUse = false;
    bool pendingUseLoops = false;
};

}  // namespace Player
