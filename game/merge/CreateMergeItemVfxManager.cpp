/*
 * Hides a pool of effect objects at creation, then places and activates the first free one for
 * each newly created item.
 */
#include "game/merge/CreateMergeItemVfxManager.h"

#include "engine/core/GameObject.h"
#include "game/merge/MergeSlot.h"

namespace Merge {

void CreateMergeItemVfxManager::OnCreate() {
    for (const auto& effect : createItemVfxObjects)
        if (auto* object = effect.Get()) object->SetActive(false);
}

void CreateMergeItemVfxManager::OnMergeItemSpawned(const MergeItemSpawnInfo& spawnInfo) {
    if (!spawnInfo.NewlyCreated()) return;
    auto* slot = spawnInfo.Slot().Get();
    if (!slot) return;
    for (const auto& effect : createItemVfxObjects) {
        auto* object = effect.Get();
        // Still active means still in use; when no effect is free, the item appears without one.
        if (!object || object->ActiveInHierarchy()) continue;
        object->GetTransform().SetPosition(slot->ItemHolderTransform().Position());
        object->SetActive(true);
        return;
    }
}

}  // namespace Merge
