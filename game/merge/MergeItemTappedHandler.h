#pragma once

#include "engine/reflect/Hook.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeboardBehaviour.h"

namespace Merge {

// Hands a tapped item to whatever the designer wired, such as the item information panel.
class MergeItemTappedHandler : public MergeboardBehaviour {
public:
    void OnTapItem(MergeItem* item) override { tappedItemEvent.Invoke(item); }

    engine::Hook<MergeItem*> tappedItemEvent;
};

}  // namespace Merge
