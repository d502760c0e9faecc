/*
 * Answers whether a quest's required items are on the board by scanning the merge manager's active
 * items for an exact type and level. AllRequirementsPresent combines the separate answers, and a
 * quest with no requirements counts as met.
 */
#include "game/quests/QuestInfo.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemManager.h"

namespace Quests {

bool QuestRequirement::IsPresentOnBoard() const {
    const auto& items = Merge::MergeItemManager::ActiveMergeItems();
    return std::any_of(items.begin(), items.end(), [this](const engine::Ref<Merge::MergeItem>& ref) {
        const Merge::MergeItem* item = ref.Get();
        if (!item || !item->MergeItemInfo()) return false;
        return item->MergeItemInfo()->Type() == itemType && item->MergeItemInfo()->Level() == itemLevel;
    });
}

bool QuestInfo::AllRequirementsPresent() const {
    // Every one is tested, none skipped once one is missing.
    bool all = true;
    // The call stands left of &&, so short-circuiting cannot skip it.
    for (const QuestRequirement& requirement : requirements) all = requirement.IsPresentOnBoard() && all;
    return all;
}

}  // namespace Quests
