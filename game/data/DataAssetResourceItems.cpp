/*
 * Names an item asset's variant after its item type and hands out its rows by level.
 */
#include "game/data/DataAssetResourceItems.h"

#include <fmt/format.h>

#include "game/data/BaseDataAsset.h"
#include "game/data/DataLookupError.h"

namespace Data {

std::string DataAssetResourceItems::Variant() const {
    return std::string(ToString(itemType));
}

const DataResourceItem& DataAssetResourceItems::GetData(int itemLevel) const {
    // Checked before the cast below, which would turn -1 into a huge index. With three rows,
    // levels 0 to 2 pass and 3 throws.
    if (itemLevel < 0 || itemLevel >= static_cast<int>(data.size()))
        throw Zelk::Data::DataLookupError(fmt::format("{}: {} has no level {}: its data has levels 0 to {}",
                                                      Zelk::Data::DataFileName(*this), ToString(itemType),
                                                      itemLevel, MaxLevel()));
    return data[static_cast<std::size_t>(itemLevel)];
}

}  // namespace Data
