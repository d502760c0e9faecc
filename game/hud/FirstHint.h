#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/save/SaveValueTypes.h"

namespace engine {
class Graphic;
}

// The island's first hint ("walk up to trees and rocks"): shown on the island until the player has
// both harvested something and collected an item, then gone for good (kept as seen). Hidden while the
// board is open.
class FirstHint : public engine::Behaviour {
public:
    static constexpr const char* SeenSaveKey = "IslandFirstHintSeenSaveKey";

    engine::Ref<engine::Graphic> hintGraphic;
    // Filled by the save manager: whether the hint has done its work.
    std::shared_ptr<Zelk::Save::SaveValueBool> seen;

    void OnHarvested();
    void OnCollected();
    bool Seen() const { return seen && seen->Value(); }

    static void DeclareManagedSaveValues();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Check();
    void Refresh();

    bool harvested = false;
    bool collected = false;
};
