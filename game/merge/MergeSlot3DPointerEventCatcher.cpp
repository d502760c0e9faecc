/*
 * Forwards clicks, drags and drag ends unchanged to the MergeSlot above this object, which then
 * raises its own callbacks.
 */
#include "game/merge/MergeSlot3DPointerEventCatcher.h"

#include "engine/core/GameObject.h"
#include "game/merge/MergeSlot.h"

namespace Merge {

MergeSlot* MergeSlot3DPointerEventCatcher::Slot() {
    // Only a found slot is kept; after a failed lookup the event is dropped and the next one
    // searches again.
    if (!cachedMergeSlot) cachedMergeSlot = GetComponentInParent<MergeSlot>();
    return cachedMergeSlot.Get();
}

void MergeSlot3DPointerEventCatcher::OnPointerClick(engine::PointerEventData& data) {
    if (auto* slot = Slot()) slot->OnPointerClick(data);
}

void MergeSlot3DPointerEventCatcher::OnDrag(engine::PointerEventData& data) {
    if (auto* slot = Slot()) slot->OnDrag(data);
}

void MergeSlot3DPointerEventCatcher::OnEndDrag(engine::PointerEventData& data) {
    if (auto* slot = Slot()) slot->OnEndDrag(data);
}

}  // namespace Merge
