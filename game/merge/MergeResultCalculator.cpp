/*
 * Decides whether two item records can merge and builds the record of the result, with CanMerge
 * holding the whole rule for TryMerge.
 */
#include "game/merge/MergeResultCalculator.h"

#include <string>

#include "game/data/DataAccessor.h"
#include "game/data/DataAssetResourceItems.h"

namespace Merge {

bool MergeResultCalculator::CanMerge(const MergeItemInfo& a, const MergeItemInfo& b) {
    if (a.Level() != b.Level()) return false;
    if (a.Type() != b.Type()) return false;
    auto asset =
        Zelk::Data::DataAccessor::GetData<::Data::DataAssetResourceItems>(std::string(ToString(a.Type())));
    // At a maximum of 3, two level 3 items do not merge.
    return a.Level() != asset->MaxLevel();
}

bool MergeResultCalculator::TryMerge(const MergeItemInfo& a, const MergeItemInfo& b,
                                     std::shared_ptr<MergeItemInfo>& result) {
    if (!CanMerge(a, b)) {
        result = nullptr;
        return false;
    }
    // Two level 2 records give level 3; neither input is changed.
    result = std::make_shared<MergeItemInfo>(a.Level() + 1, a.Type(), b.SlotId());
    return true;
}

}  // namespace Merge
