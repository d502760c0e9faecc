#pragma once

#include <array>

#include "game/data/GameEnums.h"

// The item types and level counts the generated art covers. The item data assets in resources/Data/Items
// list the same number of levels; the data tests check that every level finds its picture and model.
struct ItemArt {
    ResourceItemType type;
    int levels;
};

inline constexpr std::array<ItemArt, 11> ItemCatalog = {{
    {ResourceItemType::Wood, 6},
    {ResourceItemType::Stone, 6},
    {ResourceItemType::Coal, 5},
    {ResourceItemType::Gold, 5},
    {ResourceItemType::RedBerry, 4},
    {ResourceItemType::Bone, 4},
    {ResourceItemType::Mushroom, 4},
    {ResourceItemType::Ruby, 5},
    {ResourceItemType::YellowBerry, 4},
    {ResourceItemType::Coconut, 4},
    {ResourceItemType::PurpleBerry, 4},
}};

inline constexpr std::array<ToolType, 4> ToolCatalog = {ToolType::Axe, ToolType::Pickaxe, ToolType::Sword,
                                                        ToolType::Hands};
