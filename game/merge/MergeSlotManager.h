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
    // The first Empty slot in registry order; a Merging slot awaits its merge result and is not free.
    static bool TryGetFirstUnoccupiedSlot(MergeSlot*& slot);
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
