#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"

namespace Merge {

class MergeItem;
class MergeItemInfo;

// Shows what a merge item is besides its picture: its level as text, and optionally the level's 3D model
// under modelParent. Follows the item's record, so a record handed over (an item preview) or a level
// changed shows at the end of the same frame.
class MergeItemPresenter : public engine::Behaviour {
public:
    // Tuning fields.
    engine::Ref<Merge::MergeItem> mergeItem;      // the item shown; the one on this object when unset
    engine::Hook<std::string> setLevelTextEvent;  // "1" for level 0
    engine::Ref<engine::GameObject> modelParent;  // where the model goes; no model when unset

    // Shows the item's present record now.
    void Refresh();

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    MergeItem* Item();
    void ShowModel(const MergeItemInfo& info);

    const MergeItemInfo* shownRecord = nullptr;
    ResourceItemType shownType = ResourceItemType::Undefined;
    int shownLevel = -1;
    engine::Ref<engine::GameObject> model;
};

}  // namespace Merge
