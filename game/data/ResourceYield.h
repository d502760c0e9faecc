#pragma once

#include "game/data/GameEnums.h"

namespace Resource {

// One entry of a generator kind's yield list: how many items of which type and merge level burst out
// when a generator of that kind is depleted.
class ResourceYield {
public:
    ResourceYield() = default;
    // Level 0, the first merge level; data rows set all three.
    ResourceYield(ResourceItemType itemType, int quantity) : itemType(itemType), quantity(quantity) {}

    ResourceItemType ItemType() const { return itemType; }
    int ItemLevel() const { return itemLevel; }
    int Quantity() const { return quantity; }

    ResourceItemType itemType = ResourceItemType::Undefined;
    int itemLevel = 0;  // merge level, 0-based
    int quantity = 0;
};

}  // namespace Resource
