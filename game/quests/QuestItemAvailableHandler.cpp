/*
 * Forwards board item events to argument-free hooks, running the base class's handling first so
 * listeners are told after it.
 */
#include "game/quests/QuestItemAvailableHandler.h"

void QuestItemAvailableHandler::OnMergeItemSpawned(const Merge::MergeItemSpawnInfo& spawnInfo) {
    MergeboardBehaviour::OnMergeItemSpawned(spawnInfo);
    onItemMerged.Invoke();
}

void QuestItemAvailableHandler::OnMergeItemDestroyed(ItemInfo info) {
    MergeboardBehaviour::OnMergeItemDestroyed(std::move(info));
    onItemDestroyed.Invoke();
}
