#include "game/combat/CampReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/resource/ResourceItemSpawnManager.h"

// Bursts the yields at the drop point, or at its own position when none is set. Only a burst that
// had a spawn manager is counted.
void CampReward::Drop() {
    auto* manager = spawnManager.Get();
    if (!manager) {
        engine::Log::Warning("{}: no item spawn manager to drop the reward with", Name());
        return;
    }
    auto* point = dropPoint.Get();
    manager->BurstItems(yields, (point ? point->GetTransform() : GetTransform()).Position());
    ++drops;
}
