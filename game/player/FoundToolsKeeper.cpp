/*
 * Restores saved tools into the inventory at start, then records each newly added one. Both
 * directions use the same list of tool numbers, so the numeric values of ToolType must stay stable
 * for old saves to load correctly.
 */
#include "game/player/FoundToolsKeeper.h"

#include <algorithm>

#include "game/player/PlayerToolsInventory.h"
#include "game/save/SaveManager.h"

namespace Player {

void FoundToolsKeeper::DeclareManagedSaveValues() {
    Zelk::Save::SaveManager::Declare<FoundToolsKeeper>("FoundToolsKeeper")
        .PerObject("foundTools", &FoundToolsKeeper::foundTools, {FoundToolsSaveKey, true});
}

void FoundToolsKeeper::OnStart() {
    auto* inventory = toolsInventory.Get();
    if (!inventory) return;
    if (foundTools && foundTools->Value()) {
        const auto saved = *foundTools->Value();
        for (int number : saved) {
            const auto type = static_cast<ToolType>(number);
            // A number no tool has (a damaged or newer save) is skipped.
            if (type == ToolType::Undefined ||
                std::find(AllToolTypes.begin(), AllToolTypes.end(), type) == AllToolTypes.end())
                continue;
            inventory->AddTool(type);
        }
    }
    // Subscribed after the loop, so tools being restored are not sent back through Remember.
    inventory->addedToolToInventoryEvent.AddListener(this, &FoundToolsKeeper::Remember);
}

void FoundToolsKeeper::Remember(ToolType type) {
    if (!foundTools) return;
    // Works on a copy and hands it over through SetValue, so the list already held is never
    // altered in place; a missing list starts empty.
    auto list = foundTools->Value() ? std::make_shared<std::vector<std::int32_t>>(*foundTools->Value())
                                    : std::make_shared<std::vector<std::int32_t>>();
    const auto number = static_cast<std::int32_t>(type);
    if (std::find(list->begin(), list->end(), number) != list->end()) return;
    list->push_back(number);
    foundTools->SetValue(list);
}

}  // namespace Player
