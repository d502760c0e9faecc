/*
 * Keeps a level text and an optional 3D model in step with a merge item's record. Enabling the
 * component draws at once; after that OnLateUpdate compares the record's address, type and level
 * with those noted at the last Refresh and redraws only on a difference. Refresh sends the text
 * and leaves the model to ShowModel.
 */
#include "game/merge/MergeItemPresenter.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemInfo.h"
#include "game/ui/TransformExtensions.h"

namespace Merge {

MergeItem* MergeItemPresenter::Item() {
    if (!mergeItem) mergeItem = GetGameObject().GetComponent<MergeItem>();
    return mergeItem.Get();
}

void MergeItemPresenter::OnEnable() {
    Refresh();
}

void MergeItemPresenter::OnLateUpdate() {
    MergeItem* item = Item();
    const MergeItemInfo* record = item ? item->MergeItemInfo().get() : nullptr;
    // The address alone would miss a record changed in place, such as level 2 becoming 3 in the
    // same object.
    if (record != shownRecord || (record && (record->Type() != shownType || record->Level() != shownLevel)))
        Refresh();
}

void MergeItemPresenter::Refresh() {
    MergeItem* item = Item();
    const MergeItemInfo* record = item ? item->MergeItemInfo().get() : nullptr;
    // Noted before the null check, so an item without a record does not call Refresh again every
    // frame.
    shownRecord = record;
    if (!record) return;
    shownType = record->Type();
    shownLevel = record->Level();
    setLevelTextEvent.Invoke(std::to_string(record->LevelReadable()));
    if (modelParent) ShowModel(*record);
}

void MergeItemPresenter::ShowModel(const MergeItemInfo& info) {
    // The old model goes before the lookup, so a row without a model, or a lookup that throws,
    // leaves none showing.
    if (auto* old = model.Get()) engine::Destroy(old);
    model = nullptr;
    try {
        const auto& row = info.Data();
        if (!row.RendererObject) return;
        model = engine::Instantiate(row.RendererObject, &modelParent->GetTransform());
        // The model takes its parent's layer, so the camera that shows the parent shows it too.
        if (auto* shown = model.Get())
            Zelk::General::ChangeObjectLayer::ChangeLayer(*shown, modelParent->Layer());
    } catch (const std::exception& error) {
        engine::Log::Error("No model to show for {} level {}: {}", ToString(info.Type()), info.Level(),
                           error.what());
    }
}

}  // namespace Merge
