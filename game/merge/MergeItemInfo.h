#pragma once

#include "game/data/DataAssetResourceItems.h"
#include "game/data/GameEnums.h"
#include "game/merge/MergeTypes.h"

namespace Merge {

// The identity of one merge item, and what the board saves for it. Shared by std::shared_ptr: the live
// item, the saved list and the bus payloads hold the same record, so moving an item (which rewrites
// its slot id) changes what will be saved.
class MergeItemInfo {
public:
    MergeItemInfo() = default;
    MergeItemInfo(int level, ResourceItemType type, int slotId) : level(level), type(type), slotId(slotId) {}

    int Level() const { return level; }
    void SetLevel(int value) { level = value; }
    ResourceItemType Type() const { return type; }
    int SlotId() const { return slotId; }
    void SetSlotId(int value) { slotId = value; }
    // The level the player reads: level 0 reads 1.
    int LevelReadable() const { return level + 1; }
    // This item's row of its type's data asset. Throws Zelk::Data::DataLookupError when the type has
    // no asset or the level no row.
    const ::Data::DataResourceItem& Data() const;

private:
    friend void ::RegisterMergeTypes(engine::TypeRegistry& registry);

    // The persisted fields, named as the save form names them.
    int level = 0;                                        // 0-based; the row index in the type's data asset
    ResourceItemType type = ResourceItemType::Undefined;  // Undefined: no item
    int slotId = 0;
};

}  // namespace Merge
