#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/GameEnums.h"
#include "game/save/SaveValueTypes.h"

namespace Player {

class PlayerToolsInventory;

// Keeps the tools the player has found between runs: the inventory itself is not saved, so this
// remembers each tool it gains and hands the remembered ones back through AddTool at the start.
class FoundToolsKeeper : public engine::Behaviour {
public:
    static constexpr const char* FoundToolsSaveKey = "PlayerFoundToolsSaveKey";

    engine::Ref<PlayerToolsInventory> toolsInventory;
    // Filled by the save manager when the scene loads: the tool numbers found so far.
    std::shared_ptr<Zelk::Save::SaveValueListInt> foundTools;

    static void DeclareManagedSaveValues();

protected:
    void OnStart() override;

private:
    void Remember(ToolType type);
};

}  // namespace Player
