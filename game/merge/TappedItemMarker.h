#pragma once

#include "engine/core/Ref.h"
#include "game/merge/MergeboardBehaviour.h"

namespace Merge {

// Marks the slot of the item last tapped (the one the item panel shows) until Hide: the marker is
// laid under the slot, so it shows behind the item and follows the board's layout.
class TappedItemMarker : public MergeboardBehaviour {
public:
    engine::Ref<engine::GameObject> marker;

    void OnTapItem(MergeItem* item) override;
    void Hide();
    // The slot marked now; null when none is.
    MergeSlot* MarkedSlot() const { return marked.Get(); }

private:
    engine::Ref<MergeSlot> marked;
};

}  // namespace Merge
