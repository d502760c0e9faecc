/*
 * Copies the scene's pool reference into a static on creation, so callers can ask for a bubble
 * without holding a manager.
 */
#include "game/player/ToolRequirementDisplayManager.h"

#include "game/player/ToolDisplay.h"

namespace Tool {

void ToolRequirementDisplayManager::OnCreate() {
    sharedPool = toolRequirementDisplayPool;
}

ToolDisplay* ToolRequirementDisplayManager::GetToolRequirementDisplay() {
    auto* pool = sharedPool.Get();
    return pool ? pool->GetFirstAvailableObject() : nullptr;
}

void ToolRequirementDisplayManager::Reset() {
    sharedPool = nullptr;
}

}  // namespace Tool
