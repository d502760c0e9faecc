#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace Merge {

class MergeSlot;

// Sits on a 3D object inside a slot so the pointer can hit it, and hands its events to that slot.
class MergeSlot3DPointerEventCatcher : public engine::Behaviour,
                                       public engine::IPointerClickHandler,
                                       public engine::IDragHandler,
                                       public engine::IEndDragHandler {
public:
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    MergeSlot* Slot();

    engine::Ref<MergeSlot> cachedMergeSlot;
};

}  // namespace Merge
