#pragma once

#include "engine/reflect/Hook.h"
#include "game/merge/MergeItem.h"

namespace Quests {

// A picture of one required item on the quest panel, with its present or missing mark.
class QuestRequirementMergeItem : public Merge::MergeItem {
public:
    using BoolEvent = engine::Hook<bool>;

    BoolEvent requirementStateChangeEvent;

    void SetRequirementMet(bool isMet);
    // What it was last told; false before it was told anything.
    bool RequirementMet() const { return met; }

private:
    bool met = false;
};

}  // namespace Quests
