#include "game/merge/TappedItemMarker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeSlot.h"

namespace Merge {

void TappedItemMarker::OnTapItem(MergeItem* item) {
    auto* shown = marker.Get();
    MergeSlot* slot = item ? item->Slot() : nullptr;
    if (!shown || !slot || item->ItemRenderType() != MergeItemRenderType::UI) return;
    shown->GetTransform().SetParent(&slot->GetTransform(), false);
    // First among the slot's children, so the slot's own highlights still show over it.
    shown->GetTransform().SetSiblingIndex(0);
    constexpr float kBorder = 5.0f;  // canvas units beyond the slot's edge
    engine::RectTransform::Of(*shown).SetAnchorsAndOffsets({0, 0}, {1, 1}, {-kBorder, -kBorder},
                                                           {kBorder, kBorder});
    shown->SetActive(true);
    marked = slot;
}

void TappedItemMarker::Hide() {
    if (auto* shown = marker.Get()) shown->SetActive(false);
    marked = nullptr;
}

}  // namespace Merge
