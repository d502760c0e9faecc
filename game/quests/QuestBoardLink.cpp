/*
 * Connects a merge board to the quest panel. OnCreate adds a handler under the board's manager and
 * routes its two hooks to Refresh, which re-marks the panel's items. TakeShownQuestItems picks
 * matching board items for the displayed quest, destroys them and announces each removal on the
 * bus, which leads back to Refresh.
 */
#include "game/quests/QuestBoardLink.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemManager.h"
#include "game/merge/MergeboardManager.h"
#include "game/quests/QuestInfo.h"
#include "game/quests/QuestItemAvailableHandler.h"
#include "game/quests/QuestPreviewDisplay.h"

namespace Quests {

void QuestBoardLink::OnCreate() {
    auto* root = boardRoot.Get();
    // Without a board root or manager no handler is made, and TakeShownQuestItems then refreshes
    // the panel itself.
    if (!root) return;
    auto managers = root->GetComponentsInChildren<Merge::MergeboardManager>(true);
    if (managers.empty()) return;
    auto* holder = engine::GameObject::Create("Quest Items", &managers.front()->GetTransform());
    auto* added = holder->AddComponent<QuestItemAvailableHandler>();
    handler = added;
    added->onItemMerged.AddListener(this, &QuestBoardLink::Refresh);
    added->onItemDestroyed.AddListener(this, &QuestBoardLink::Refresh);
}

void QuestBoardLink::Refresh() {
    if (auto* panel = display.Get()) panel->UpdateItems();
}

void QuestBoardLink::TakeShownQuestItems() {
    auto* panel = display.Get();
    if (!panel || !panel->CurrentDisplaying()) return;
    // Choosing all items before destroying any keeps the active list untouched during the search
    // and lets taken stop one item from serving two requirements.
    std::vector<Merge::MergeItem*> taken;
    for (const QuestRequirement& requirement : panel->CurrentDisplaying()->Requirements()) {
        const auto& items = Merge::MergeItemManager::ActiveMergeItems();
        auto match = std::find_if(items.begin(), items.end(), [&](const engine::Ref<Merge::MergeItem>& ref) {
            Merge::MergeItem* item = ref.Get();
            // Items still in a pending merge are passed over.
            return item && item->MergeItemInfo() && !item->IsInPendingMerge() &&
                   item->MergeItemInfo()->Type() == requirement.ItemType() &&
                   item->MergeItemInfo()->Level() == requirement.ItemLevel() &&
                   std::find(taken.begin(), taken.end(), item) == taken.end();
        });
        // A requirement with no match is skipped, and the others are still taken.
        if (match != items.end()) taken.push_back(match->Get());
    }
    for (Merge::MergeItem* item : taken) {
        // Kept before the item is destroyed, because the bus event needs it afterwards.
        auto record = item->MergeItemInfo();
        item->DestroyItem();
        // Raised on the bus, so the board saves and every feature, the panel's marks included, hears it.
        if (auto* bus = handler.Get()) bus->mergeItemDestroyedAction.Invoke(record);
    }
    // With no handler there is no bus event to update the marks.
    if (!handler) Refresh();
}

}  // namespace Quests
