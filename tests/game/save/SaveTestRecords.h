/*
 * Gives the save layer plain structs to hold, and the reflection entries that name their fields
 * for reading and writing JSON. The save value classes add no code of their own; each binds one
 * held type to the shared save behaviour. RegisterSaveTestTypes ties the two together by filling
 * the registry it is given.
 */
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/save/SaveJson.h"
#include "game/save/SaveValue.h"
#include "game/save/SaveValueDictionary.h"
#include "game/save/SerializableDateTime.h"

// Records of the same shapes as the game's persisted ones, and save values holding them: what the save
// tests and the fuzzer store.
namespace save_test {

enum class ItemType { Undefined = 0, Wood = 1, Stone = 2 };

struct ItemInfo {
    int level = 0;
    ItemType type = ItemType::Undefined;
    int slotId = 0;
};

struct RewardState {
    int collectStreak = 0;
    Zelk::Serialization::SerializableDateTime nextClaimDate;
};

// Puts a vector, a list and a shared record into one value, so nested fields are covered too. A
// new Placement has a null item.
struct Placement {
    glm::vec3 position{0.0f};
    std::vector<std::string> tags;
    std::shared_ptr<ItemInfo> item;
};

using ItemList = std::vector<std::shared_ptr<ItemInfo>>;

class SaveValueItems final : public Zelk::Save::SaveValue<std::shared_ptr<ItemList>> {};
class SaveValueRewards final : public Zelk::Save::SaveValueDictionary<std::string, RewardState> {};
class SaveValuePlacement final : public Zelk::Save::SaveValue<std::shared_ptr<Placement>> {};

inline void RegisterSaveTestTypes(engine::TypeRegistry& registry) {
    registry.Enum<ItemType>(
        "ItemType",
        {{"Undefined", ItemType::Undefined}, {"Wood", ItemType::Wood}, {"Stone", ItemType::Stone}});
    registry.Class<ItemInfo>("ItemInfo")
        .Field("level", &ItemInfo::level)
        .Field("type", &ItemInfo::type)
        .Field("slotId", &ItemInfo::slotId);
    registry.Class<RewardState>("RewardState")
        .Field("collectStreak", &RewardState::collectStreak)
        .Field("nextClaimDate", &RewardState::nextClaimDate);
    registry.Class<Placement>("Placement")
        .Field("position", &Placement::position)
        .Field("tags", &Placement::tags)
        .Field("item", &Placement::item);
    // Placement::item is a shared pointer, not a plain record, so its field type is taught
    // separately.
    Zelk::Serialization::TeachFieldType<std::shared_ptr<ItemInfo>>();
    // The base entry is what makes a class turn up when the registry is asked for the concrete
    // types of SaveValue, as the round-trip test does.
    registry.Class<SaveValueItems>("SaveValueItems").Base<Zelk::Save::SaveValue<>>();
    registry.Class<SaveValueRewards>("SaveValueRewards").Base<Zelk::Save::SaveValue<>>();
    registry.Class<SaveValuePlacement>("SaveValuePlacement").Base<Zelk::Save::SaveValue<>>();
}

inline std::shared_ptr<ItemInfo> Item(int level, ItemType type, int slotId) {
    // The braces fill the fields by position, so the arguments must follow ItemInfo's declaration
    // order.
    return std::make_shared<ItemInfo>(ItemInfo{level, type, slotId});
}

}  // namespace save_test
