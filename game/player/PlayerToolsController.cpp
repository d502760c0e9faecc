/*
 * Tracks the equipped tool and the swinging tool separately, since the two can differ until a
 * swing ends. UseTool starts the action animation and hands it OnSwingComplete as the completion;
 * that callback ends the swung tool and then settles what was asked for meanwhile, in the order
 * put-away, pending swing, loop. Physical tools come from a map that Initialize fills once, called
 * by the start timer or by a swing that comes earlier.
 */
#include "game/player/PlayerToolsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/data/ToolDataAccessor.h"
#include "game/idle/SetTimer.h"
#include "game/player/PlayerActionController.h"
#include "game/player/ToolPhysical.h"

namespace Player {

void PlayerToolsController::OnStart() {
    engine::Ref<PlayerToolsController> self(this);
    // The callback captures a Ref and resolves it when the timer fires, so it does nothing if the
    // controller can no longer be reached.
    Zelk::General::SetTimer::StartTimer(0.1f, [self] {
        if (auto* controller = self.Get()) controller->Initialize();
    });
}

void PlayerToolsController::Initialize() {
    if (hasInitialized) return;
    if (auto* parent = playerToolsParent.Get())
        for (auto* tool : parent->GetComponentsInChildren<Tool::ToolPhysical>(true))
            playerPhysicalTools[tool->ToolType] = tool;
    hasInitialized = true;
}

Tool::ToolPhysical* PlayerToolsController::PhysicalTool(ToolType type) const {
    auto found = playerPhysicalTools.find(type);
    return found == playerPhysicalTools.end() ? nullptr : found->second.Get();
}

void PlayerToolsController::EquipLastReceivedTool() {
    if (lastReceivedTool != ToolType::Undefined) EquipTool(lastReceivedTool);
}

void PlayerToolsController::EquipTool(ToolType type) {
    if (type == currentEquippedTool) {
        // Asked for again before a pending put-away: the attack goes on with the tool in hand.
        if (isPerformingToolAction && unequipAfterSwing) {
            unequipAfterSwing = false;
            isUsingTool = true;
        }
        return;
    }
    if (currentEquippedTool != ToolType::Undefined) {
        isUsingTool = false;
        // During a swing the old tool stays out; OnSwingComplete puts it away on finding that it
        // differs from the equipped one.
        if (!isPerformingToolAction) UnequipAtOnce();
    }
    unequipAfterSwing = false;
    currentEquippedTool = type;
    equippedToolEvent.Invoke(type);
}

void PlayerToolsController::UnequipTool() {
    if (currentEquippedTool == ToolType::Undefined) return;
    isUsingTool = false;
    pendingUse = false;
    if (isPerformingToolAction)
        unequipAfterSwing = true;
    else
        UnequipAtOnce();
}

void PlayerToolsController::UnequipAtOnce() {
    const ToolType tool = currentEquippedTool;
    // Cleared before the hook fires, so a listener already sees no tool equipped.
    currentEquippedTool = ToolType::Undefined;
    if (auto* physical = PhysicalTool(tool)) physical->EnableTool(false);
    unequippedToolEvent.Invoke();
}

void PlayerToolsController::UseTool(bool loop) {
    if (currentEquippedTool == ToolType::Undefined) return;
    if (isPerformingToolAction) {
        // One request is remembered, not a queue: asking with loop false and then true leaves a
        // single pending swing that loops.
        pendingUse = true;
        pendingUseLoops = loop;
        return;
    }
    // A target met in the first moments of a scene is struck too, not left to a swing that never comes.
    Initialize();
    auto* physical = PhysicalTool(currentEquippedTool);
    auto* actions = playerActionController.Get();
    if (!physical || !actions) return;
    isPerformingToolAction = true;
    isUsingTool = true;
    // Set before StartAction, because the completion reads it to know which tool to end.
    swingingTool = currentEquippedTool;
    physical->BeginSwing(engine::Time::TimeSinceStart());
    engine::Ref<PlayerToolsController> self(this);
    actions->StartAction(Data::ToolDataAccessor::GetPlayerActionType(currentEquippedTool), [self, loop] {
        if (auto* controller = self.Get()) controller->OnSwingComplete(loop);
    });
    useToolEvent.Invoke();
}

void PlayerToolsController::OnSwingComplete(bool loop) {
    isPerformingToolAction = false;
    singleToolUseCompleteEvent.Invoke();
    // Copied and cleared first, as a UseTool call further down stores the next swing's tool in the
    // same field.
    const ToolType swung = swingingTool;
    swingingTool = ToolType::Undefined;
    if (auto* physical = PhysicalTool(swung)) physical->EndUseTool();
    if (swung != currentEquippedTool && swung != ToolType::Undefined) {
        // Another tool was equipped during the swing: the swung one goes away now, the new one stays.
        if (auto* physical = PhysicalTool(swung)) physical->EnableTool(false);
        unequippedToolEvent.Invoke();
    }
    if (currentEquippedTool == ToolType::Undefined) return;
    if (unequipAfterSwing) {
        unequipAfterSwing = false;
        UnequipAtOnce();
        return;
    }
    if (pendingUse) {
        // Cleared before UseTool, or the next completion would start the same request again.
        pendingUse = false;
        UseTool(pendingUseLoops);
        return;
    }
    // A loop goes on only with the tool that was swung: if another was equipped meanwhile, it
    // waits for its own UseTool.
    if (loop && isUsingTool && swung == currentEquippedTool) UseTool(true);
}

}  // namespace Player
