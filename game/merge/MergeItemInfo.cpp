/*
 * Finds an item's data row afresh on each call, by its type's name and then its level.
 */
#include "game/merge/MergeItemInfo.h"

#include <string>

#include "game/data/DataAccessor.h"

namespace Merge {

const ::Data::DataResourceItem& MergeItemInfo::Data() const {
    return Zelk::Data::DataAccessor::GetData<::Data::DataAssetResourceItems>(std::string(ToString(type)))
        ->GetData(level);
}

}  // namespace Merge
