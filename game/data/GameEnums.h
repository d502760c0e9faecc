#pragma once

#include <array>
#include <string_view>

// The game's shared enumerations. Their numbers are stored in data assets and in save data, so a value
// keeps its number for good: add new values at the end, never renumber.

enum class ResourceItemType {
    Undefined = 0,  // no item
    Wood = 1,
    Stone = 2,
    Coal = 3,
    Gold = 4,
    RedBerry = 5,
    Bone = 6,
    Mushroom = 7,
    Ruby = 8,
    YellowBerry = 9,
    Coconut = 10,
    PurpleBerry = 11,
};

enum class ResourceGeneratorType {
    Undefined = 0,
    Tree = 1,
    StoneDeposit = 2,
    IronDeposit = 3,
    GoldDeposit = 4,
    RedBerryBush = 5,
    BonePile = 6,
};

enum class ToolType {
    Undefined = 0,  // no tool
    Axe = 1,
    Pickaxe = 2,
    Sword = 3,
    Hands = 4,
};

enum class PlayerActionType {
    Undefined = 0,
    Chop = 1,
};

// Every value in declaration order, Undefined included.
inline constexpr std::array<ResourceItemType, 12> AllResourceItemTypes = {
    ResourceItemType::Undefined,   ResourceItemType::Wood,     ResourceItemType::Stone,
    ResourceItemType::Coal,        ResourceItemType::Gold,     ResourceItemType::RedBerry,
    ResourceItemType::Bone,        ResourceItemType::Mushroom, ResourceItemType::Ruby,
    ResourceItemType::YellowBerry, ResourceItemType::Coconut,  ResourceItemType::PurpleBerry,
};
inline constexpr std::array<ResourceGeneratorType, 7> AllResourceGeneratorTypes = {
    ResourceGeneratorType::Undefined,    ResourceGeneratorType::Tree,
    ResourceGeneratorType::StoneDeposit, ResourceGeneratorType::IronDeposit,
    ResourceGeneratorType::GoldDeposit,  ResourceGeneratorType::RedBerryBush,
    ResourceGeneratorType::BonePile,
};
inline constexpr std::array<ToolType, 5> AllToolTypes = {ToolType::Undefined, ToolType::Axe,
                                                         ToolType::Pickaxe, ToolType::Sword, ToolType::Hands};
inline constexpr std::array<PlayerActionType, 2> AllPlayerActionTypes = {PlayerActionType::Undefined,
                                                                         PlayerActionType::Chop};

// The value's name as data and messages spell it ("Wood"); "Undefined" for a number with no name.
std::string_view ToString(ResourceItemType value);
std::string_view ToString(ResourceGeneratorType value);
std::string_view ToString(ToolType value);
std::string_view ToString(PlayerActionType value);

// The game's data namespace names the same enumerations.
namespace Data {
using ::PlayerActionType;
using ::ResourceGeneratorType;
using ::ResourceItemType;
using ::ToolType;
}  // namespace Data
