#pragma once

#include "engine/reflect/Hook.h"
#include "game/merge/MergeboardBehaviour.h"

// A board feature that tells the quest panel whenever the board's items change: every new, merged or
// restored item reaches onItemMerged, and every removal raised on the bus reaches onItemDestroyed.
class QuestItemAvailableHandler : public Merge::MergeboardBehaviour {
public:
    engine::Hook<> onItemMerged;
    engine::Hook<> onItemDestroyed;

    void OnMergeItemSpawned(const Merge::MergeItemSpawnInfo& spawnInfo) override;
    void OnMergeItemDestroyed(ItemInfo info) override;
};
