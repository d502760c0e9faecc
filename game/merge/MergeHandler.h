#pragma once

#include "game/merge/MergeboardBehaviour.h"

namespace Merge {

// Runs a detected merge: empties the first item's slot, holds the second's for the result, destroys
// both items (after the first glides over, when asked) and announces the new record.
class MergeHandler : public MergeboardBehaviour {
public:
    void OnMergeDetected(const MergeDetectedInfo& info) override;

private:
    void CompleteMerge(const engine::Ref<MergeItem>& item1, const engine::Ref<MergeItem>& item2,
                       const engine::Ref<MergeSlot>& slot2, const ItemInfo& newInfo);
};

}  // namespace Merge
