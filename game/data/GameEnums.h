#pragma once

#include <array>
#include <string_view>

#include "engine/reflect/EnumNames.h"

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

// The names data and saves spell each value with, one table per enumeration: ToString, the type
// registry (RegisterDataTypes) and the asset tools all read these.
inline constexpr auto ResourceItemTypeNames = std::to_array<engine::EnumName<ResourceItemType>>({
    {"Undefined", ResourceItemType::Undefined},
    {"Wood", ResourceItemType::Wood},
    {"Stone", ResourceItemType::Stone},
    {"Coal", ResourceItemType::Coal},
    {"Gold", ResourceItemType::Gold},
    {"RedBerry", ResourceItemType::RedBerry},
    {"Bone", ResourceItemType::Bone},
    {"Mushroom", ResourceItemType::Mushroom},
    {"Ruby", ResourceItemType::Ruby},
    {"YellowBerry", ResourceItemType::YellowBerry},
    {"Coconut", ResourceItemType::Coconut},
    {"PurpleBerry", ResourceItemType::PurpleBerry},
});
inline constexpr auto ResourceGeneratorTypeNames = std::to_array<engine::EnumName<ResourceGeneratorType>>({
    {"Undefined", ResourceGeneratorType::Undefined},
    {"Tree", ResourceGeneratorType::Tree},
    {"StoneDeposit", ResourceGeneratorType::StoneDeposit},
    {"IronDeposit", ResourceGeneratorType::IronDeposit},
    {"GoldDeposit", ResourceGeneratorType::GoldDeposit},
    {"RedBerryBush", ResourceGeneratorType::RedBerryBush},
    {"BonePile", ResourceGeneratorType::BonePile},
});
inline constexpr auto ToolTypeNames = std::to_array<engine::EnumName<ToolType>>({
    {"Undefined", ToolType::Undefined},
    {"Axe", ToolType::Axe},
    {"Pickaxe", ToolType::Pickaxe},
    {"Sword", ToolType::Sword},
    {"Hands", ToolType::Hands},
});
inline constexpr auto PlayerActionTypeNames = std::to_array<engine::EnumName<PlayerActionType>>({
    {"Undefined", PlayerActionType::Undefined},
    {"Chop", PlayerActionType::Chop},
});

// Every value in declaration order, Undefined included.
inline constexpr auto AllResourceItemTypes = engine::ValuesIn(ResourceItemTypeNames);
inline constexpr auto AllResourceGeneratorTypes = engine::ValuesIn(ResourceGeneratorTypeNames);
inline constexpr auto AllToolTypes = engine::ValuesIn(ToolTypeNames);
inline constexpr auto AllPlayerActionTypes = engine::ValuesIn(PlayerActionTypeNames);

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
