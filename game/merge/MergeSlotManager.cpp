/*
 * Gathers the slots under slotsParent into one static list, answers lookups over it and routes
 * slot input to the board's actions. OnInitialize fills the list and subscribes to each slot, so
 * the lookups find nothing before it has run. The list holds references that can go null, and the
 * searches skip those.
 */
#include "game/merge/MergeSlotManager.h"

#include "engine/core/GameObject.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemManager.h"
#include "game/merge/MergeSlot.h"

namespace Merge {

void MergeSlotManager::Reset() {
    mergeSlots.clear();
}

MergeSlot* MergeSlotManager::GetMergeSlot(int slotId) {
    for (const auto& slot : mergeSlots)
        if (auto* live = slot.Get(); live && live->SlotId() == slotId) return live;
    return nullptr;
}

bool MergeSlotManager::IsReallyFree(const MergeSlot& slot) {
    if (slot.SlotState() != SlotState::Empty) return false;
    for (const auto& each : MergeItemManager::ActiveMergeItems()) {
        const MergeItem* item = each.Get();
        if (!item) continue;
        if (item->Slot() == &slot) return false;
        // The record's slot id counts as well as the item's Slot pointer: an Empty slot 4 stays
        // taken while a live item's record says 4.
        if (item->MergeItemInfo() && item->MergeItemInfo()->SlotId() == slot.SlotId()) return false;
    }
    return true;
}

bool MergeSlotManager::TryGetFirstUnoccupiedSlot(MergeSlot*& slot) {
    for (const auto& each : mergeSlots) {
        if (auto* live = each.Get(); live && IsReallyFree(*live)) {
            slot = live;
            return true;
        }
    }
    slot = nullptr;
    return false;
}

bool MergeSlotManager::EmptySlotExists() {
    MergeSlot* slot = nullptr;
    return TryGetFirstUnoccupiedSlot(slot);
}

void MergeSlotManager::OnInitialize() {
    mergeSlots.clear();
    if (!slotsParent) return;
    for (auto* slot : slotsParent->GetComponentsInChildren<MergeSlot>()) {
        slot->TappedAction.Add(this, &MergeSlotManager::OnSlotTapped);
        slot->DraggedAction.Add(this, &MergeSlotManager::OnSlotDragged);
        slot->EndDragAction.Add(this, &MergeSlotManager::OnEndDrag);
        // The size before the slot is added serves as its id, so this must precede emplace_back:
        // the first slot gets 0, the next 1.
        if (autoAssignSlotIds) slot->SetSlotId(static_cast<int>(mergeSlots.size()));
        mergeSlots.emplace_back(slot);
    }
}

void MergeSlotManager::OnDestroy() {
    mergeSlots.clear();
}

void MergeSlotManager::OnSlotTapped(MergeSlot* slot) {
    tapSlotAction.Invoke(slot);
}

void MergeSlotManager::OnSlotDragged(MergeSlot* slot, const engine::PointerEventData& data) {
    if (auto* item = slot->ActiveMergeItem()) dragMergeItemAction.Invoke(slot, item, data);
}

void MergeSlotManager::OnEndDrag(MergeSlot* slot, const engine::PointerEventData& data) {
    // Checked again at the end, because the slot may have stopped being Active during the drag;
    // then no drop is sent.
    if (auto* item = slot->ActiveMergeItem()) dropDraggedMergeItemAction.Invoke(slot, item, data);
}

}  // namespace Merge
