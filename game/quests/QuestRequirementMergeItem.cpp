/*
 * Stores the mark before telling listeners, even when it is unchanged.
 */
#include "game/quests/QuestRequirementMergeItem.h"

namespace Quests {

void QuestRequirementMergeItem::SetRequirementMet(bool isMet) {
    met = isMet;
    requirementStateChangeEvent.Invoke(isMet);
}

}  // namespace Quests
