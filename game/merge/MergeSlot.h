#pragma once

#include <array>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "engine/ui/PointerHandlers.h"
#include "game/merge/MergeItemRenderType.h"
#include "game/merge/MergeTypes.h"
#include "game/merge/SlotState.h"
#include "game/save/ISaveValueVariant.h"

namespace engine {
class Drawable;
class RectTransform;
}  // namespace engine

namespace Merge {

class MergeItem;

// One place on the board, holding at most one item.
class MergeSlot : public engine::Behaviour,
                  public Zelk::Save::ISaveValueVariant,
                  public engine::IPointerClickHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    engine::CallbackList<MergeSlot*> TappedAction;
    engine::CallbackList<MergeSlot*, const engine::PointerEventData&> DraggedAction;
    engine::CallbackList<MergeSlot*, const engine::PointerEventData&> EndDragAction;

    void SetOccupiedItem(MergeItem* item);
    void SetToUnoccupied();
    // The occupant stays: it is the merge's target until the result arrives.
    void SetToMerging();

    void SetToNoHighlight() { noHighlightEvent.Invoke(); }
    void SetToHighlightCanMerge() { highlightCanMergeEvent.Invoke(); }
    void SetToHighlightCannotMerge() { highlightCannotMergeEvent.Invoke(); }

    // The slot area as a world-space axis-aligned box; an empty box at the slot when it has no area.
    engine::Bounds GetBounds();

    // "Slot 3" for slot id 3.
    std::string SaveValueVariant() const override;

    // Where an item of this slot rests: the holder object, else the slot itself.
    engine::Transform& ItemHolderTransform() const;
    int SlotId() const { return slotId; }
    void SetSlotId(int value) { slotId = value; }
    MergeItemRenderType ItemRenderType() const { return itemRenderType; }
    Merge::SlotState SlotState() const { return slotState; }
    // Null when empty, and once the occupant is destroyed or about to be, so nobody acts on a dead item.
    MergeItem* OccupiedMergeItem() const;
    // The item only while the slot is Active: a Merging slot keeps naming its item until the merge is done.
    MergeItem* ActiveMergeItem() const {
        return slotState == Merge::SlotState::Active ? OccupiedMergeItem() : nullptr;
    }

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    // Tuning fields.
    engine::Ref<engine::GameObject> itemHolderTransform;
    engine::Ref<engine::GameObject> slotAreaObject;
    int slotId = 0;
    MergeItemRenderType itemRenderType = MergeItemRenderType::UI;
    engine::Hook<> noHighlightEvent;
    engine::Hook<> highlightCanMergeEvent;
    engine::Hook<> highlightCannotMergeEvent;

private:
    friend void ::RegisterMergeTypes(engine::TypeRegistry& registry);

    engine::RectTransform* SlotAreaRectTransform();
    engine::Drawable* SlotAreaRenderer();

    engine::Ref<engine::RectTransform> slotAreaRectTransform;
    engine::Ref<engine::Drawable> slotAreaRenderer;
    Merge::SlotState slotState = Merge::SlotState::Empty;
    engine::Ref<MergeItem> occupiedMergeItem;
    std::array<glm::vec3, 4> cachedRendererWorldCorners{};
};

}  // namespace Merge
