#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/merge/MergeboardBehaviour.h"

namespace Merge {

// Plays an item-created effect at the slot of every newly created item, from a small fixed pool.
class CreateMergeItemVfxManager : public MergeboardBehaviour {
public:
    void OnMergeItemSpawned(const MergeItemSpawnInfo& spawnInfo) override;

    // Tuning field. An effect is free again once something else (its own stop setting) deactivates it.
    std::vector<engine::Ref<engine::GameObject>> createItemVfxObjects;

protected:
    void OnCreate() override;
};

}  // namespace Merge
