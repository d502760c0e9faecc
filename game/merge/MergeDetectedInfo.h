#pragma once

#include "engine/core/Ref.h"

namespace Merge {

class MergeItem;

// What the merge-detected action carries: which item merges into which, and whether the first travels
// into the second's slot before the merge completes.
class MergeDetectedInfo {
public:
    MergeDetectedInfo(engine::Ref<MergeItem> mergeItem1, engine::Ref<MergeItem> mergeItem2,
                      bool moveItem1ToItem2BeforeMerge)
        : mergeItem1(mergeItem1),
          mergeItem2(mergeItem2),
          moveItem1ToItem2BeforeMerge(moveItem1ToItem2BeforeMerge) {}

    // The item merged away; when moved, it travels.
    const engine::Ref<MergeItem>& MergeItem1() const { return mergeItem1; }
    // The item merged into; its slot receives the result.
    const engine::Ref<MergeItem>& MergeItem2() const { return mergeItem2; }
    bool MoveItem1ToItem2BeforeMerge() const { return moveItem1ToItem2BeforeMerge; }

private:
    engine::Ref<MergeItem> mergeItem1;
    engine::Ref<MergeItem> mergeItem2;
    bool moveItem1ToItem2BeforeMerge;
};

}  // namespace Merge
