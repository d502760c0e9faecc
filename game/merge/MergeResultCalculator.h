#pragma once

#include <memory>

#include "game/merge/MergeItemInfo.h"

namespace Merge {

// The merge rule: two items merge when they have the same type and level and that level is below the
// type's maximum; the result is one item of the next level in the second item's slot. Slots, and
// whether the two are one record, are the callers' business.
class MergeResultCalculator {
public:
    // Looks the type's data up only when type and level match; throws Zelk::Data::DataLookupError when
    // the type has no item asset.
    static bool CanMerge(const MergeItemInfo& a, const MergeItemInfo& b);
    // result is the new record on success and null otherwise.
    static bool TryMerge(const MergeItemInfo& a, const MergeItemInfo& b,
                         std::shared_ptr<MergeItemInfo>& result);
};

}  // namespace Merge
