#pragma once

#include <string>
#include <utility>

namespace Zelk::Save {

// How the save manager fills one declared field: the base key of its value and whether every
// assignment is written at once.
class ManagedSaveValueAttribute {
public:
    ManagedSaveValueAttribute(std::string saveKey, bool saveOnValueChange)
        : saveKey(std::move(saveKey)), saveOnValueChange(saveOnValueChange) {}

    const std::string& SaveKey() const { return saveKey; }
    bool SaveOnValueChange() const { return saveOnValueChange; }

private:
    std::string saveKey;
    bool saveOnValueChange;
};

// Groups classes that declare managed fields for listing (SaveManager::CategoryContainingTypes).
struct SaveCategoryAttribute {
    std::string Category;
};

}  // namespace Zelk::Save
