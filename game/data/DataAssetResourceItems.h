#pragma once

#include <memory>
#include <string>

#include "engine/data/Template.h"
#include "engine/render/Sprite.h"
#include "game/data/DataAsset.h"
#include "game/data/GameEnums.h"

namespace Data {

// One level of an item type: what the player reads and sees.
struct DataResourceItem {
    std::string Name;
    std::string Description;
    std::shared_ptr<engine::Template> RendererObject;  // the item's 3D model
    std::shared_ptr<engine::Sprite> ItemSprite;        // the item's picture on the board
};

// Every level of one item type, row index = level (0-based). One asset per type; its variant is the
// type's name ("Wood").
class DataAssetResourceItems : public Zelk::Data::DataAsset<DataResourceItem> {
public:
    ResourceItemType ItemType() const { return itemType; }
    std::string Variant() const override;
    // The highest level; -1 for an asset without rows.
    int MaxLevel() const { return static_cast<int>(data.size()) - 1; }
    // Throws Zelk::Data::DataLookupError for a level without a row.
    const DataResourceItem& GetData(int itemLevel) const;

private:
    friend void ::RegisterDataTypes(engine::TypeRegistry& registry);

    ResourceItemType itemType = ResourceItemType::Undefined;
};

}  // namespace Data
