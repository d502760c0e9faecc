/*
 * Fills the panel before opening it: preview first, then the three texts, and displayEvent last,
 * so its listeners find the content in place.
 */
#include "game/merge/ScreenDisplayItemInfo.h"

#include "game/merge/MergeItem.h"

namespace Merge {

void ScreenDisplayItemInfo::Display(MergeItem* mergeItem) {
    // An item without a record leaves the panel as it was.
    if (!mergeItem || !mergeItem->MergeItemInfo()) return;
    const auto& info = mergeItem->MergeItemInfo();
    if (auto* preview = displayMergeItem.Get()) preview->SetMergeItemInfo(info);
    const ::Data::DataResourceItem& row = info->Data();
    setNameEvent.Invoke(row.Name);
    setLevelEvent.Invoke("Level " + std::to_string(info->LevelReadable()));
    setDescriptionEvent.Invoke(row.Description);
    displayEvent.Invoke();
}

}  // namespace Merge
