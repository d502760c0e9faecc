#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/merge/MergeTypes.h"
#include "game/merge/MergeboardBehaviour.h"

namespace Merge {

class MergeSlot;

// The board's slot registry, and the feature that turns slot input into bus actions.
class MergeSlotManager : public MergeboardBehaviour {
public:
    // The registry, in hierarchy order; empty until a slot manager initializes.
    static const std::vector<engine::Ref<MergeSlot>>& MergeSlots() { return mergeSlots; }
    // The first slot in registry order with this id; null when none has it.
    static MergeSlot* GetMergeSlot(int slotId);
    // The first really free slot in registry order: Empty, and no live item still calls it its own. A
    // Merging slot awaits its merge result, and the slot an item glides away from to merge stays that
    // item's until it is destroyed, so neither is free: an item placed there would share its slot.
    static bool TryGetFirstUnoccupiedSlot(MergeSlot*& slot);
    static bool IsReallyFree(const MergeSlot& slot);
    static bool EmptySlotExists();
    static void Reset();

    // Tuning fields.
    engine::Ref<engine::GameObject> slotsParent;  // the slots are on it and its descendants
    bool autoAssignSlotIds = false;

protected:
    void OnInitialize() override;
    void OnDestroy() override;

private:
    void OnSlotTapped(MergeSlot* slot);
    void OnSlotDragged(MergeSlot* slot, const engine::PointerEventData& data);
    void OnEndDrag(MergeSlot* slot, const engine::PointerEventData& data);

    static inline std::vector<engine::Ref<MergeSlot>> mergeSlots;
};

}  // namespace Merge
