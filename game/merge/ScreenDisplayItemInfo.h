#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"

namespace Merge {

class MergeItem;

// The item information panel: hands the tapped item to the preview and its name, level and
// description to the panel's labels. Wire the board's tap hook to Display.
class ScreenDisplayItemInfo : public engine::Behaviour {
public:
    using StringEvent = engine::Hook<std::string>;

    // Shows the item: the preview takes its record (shared, so it is the same item), then the text
    // hooks are told and displayEvent opens the panel. A null item does nothing.
    void Display(MergeItem* mergeItem);
    void Hide() { hideEvent.Invoke(); }

    // Tuning fields.
    engine::Ref<MergeItem> displayMergeItem;  // the preview inside the panel, not a board item
    engine::Hook<> awakeEvent;
    engine::Hook<> displayEvent;
    engine::Hook<> hideEvent;
    StringEvent setNameEvent;
    StringEvent setLevelEvent;
    StringEvent setDescriptionEvent;

protected:
    void OnCreate() override { awakeEvent.Invoke(); }
};

}  // namespace Merge
