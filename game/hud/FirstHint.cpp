/*
 * Shows the first hint until one harvest and one collection have both been told, then saves it as
 * seen. Refresh runs at each update, so the hint also follows the board opening and closing.
 */
#include "game/hud/FirstHint.h"

#include "engine/ui/Graphic.h"
#include "game/hud/BoardPanel.h"
#include "game/save/SaveManager.h"

void FirstHint::DeclareManagedSaveValues() {
    Zelk::Save::SaveManager::Declare<FirstHint>("FirstHint")
        .PerObject("seen", &FirstHint::seen, {SeenSaveKey, true});
}

void FirstHint::OnStart() {
    Refresh();
}

void FirstHint::OnHarvested() {
    harvested = true;
    Check();
}

void FirstHint::OnCollected() {
    collected = true;
    Check();
}

void FirstHint::Check() {
    // Both flags live in memory only, so the two deeds must fall within one run to count.
    if (harvested && collected && seen && !seen->Value()) seen->SetValue(true);
    Refresh();
}

void FirstHint::OnUpdate() {
    Refresh();
}

void FirstHint::Refresh() {
    auto* graphic = hintGraphic.Get();
    if (!graphic) return;
    const auto* panel = BoardPanel::Instance();
    const bool shown = !Seen() && !(panel && panel->IsOpen());
    if (graphic->Enabled() != shown) graphic->SetEnabled(shown);
}
