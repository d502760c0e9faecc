/*
 * Leads a new player through a list of steps, each ended by a named milestone kept in a saved
 * list. Reach records a milestone, Current picks the first step not yet reached, and Refresh
 * brings the text and the pointer in line with it. Steps can be completed ahead of their turn and
 * are then passed over.
 */
#include "game/hud/GuidedStart.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/hud/BoardPanel.h"
#include "game/hud/FirstHint.h"
#include "game/hud/HarvestTargetChooser.h"
#include "game/merge/BoardSounds.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/save/SaveManager.h"
#include "game/scene/SceneHelper.h"

void GuidedStart::DeclareManagedSaveValues() {
    Zelk::Save::SaveManager::Declare<GuidedStart>("GuidedStart")
        .PerObject("seen", &GuidedStart::seen, {SeenSaveKey, true});
}

void GuidedStart::OnStart() {
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].milestone.empty())
            engine::Log::Error("GuidedStart on '{}': steps[{}].milestone: empty; the step can never end",
                               GetGameObject().Name(), i);
    // A merge is told by the board's own hook, which the board's template owns.
    if (auto* sounds = Zelk::SceneHelper::GetComponentInScene<Merge::BoardSounds>(false))
        sounds->mergedEvent.AddListener([ref = engine::Ref<GuidedStart>(this)] {
            // The listener holds a Ref rather than a bare pointer, because the board's hook may
            // outlive this guide.
            if (auto* guide = ref.Get()) guide->Reach("Merge");
        });
    Refresh();
}

void GuidedStart::OnUpdate() {
    Refresh();
}

bool GuidedStart::Reached(const std::string& milestone) const {
    if (!seen || !seen->Value()) return false;
    const auto& list = *seen->Value();
    return std::find(list.begin(), list.end(), milestone) != list.end();
}

void GuidedStart::Reach(const std::string& milestone) {
    // A repeated milestone stops here, so Refresh can report an owned tool at each update without
    // growing or saving the list again.
    if (!seen || milestone.empty() || Reached(milestone)) return;
    auto list = seen->Value() ? std::make_shared<std::vector<std::string>>(*seen->Value())
                              : std::make_shared<std::vector<std::string>>();
    list->push_back(milestone);
    seen->SetValue(list);
}

const GuidedStep* GuidedStart::Current() const {
    const auto* hint = firstHint.Get();
    // The guide stays silent until the first hint is done, so the two never show together.
    if (hint && !hint->Seen()) return nullptr;
    for (const auto& step : steps)
        if (!Reached(step.milestone)) return &step;
    return nullptr;
}

void GuidedStart::Refresh() {
    // A tool found in any way (on the island, kept from before, given) ends its step.
    if (auto* inventory = toolsInventory.Get())
        for (const auto& step : steps)
            if (step.tool != ToolType::Undefined && inventory->HasTool(step.tool)) Reach(step.milestone);
    // Read after the tool check, so a step that has just ended is no longer shown in this pass.
    const GuidedStep* step = Current();
    const auto* panel = BoardPanel::Instance();
    const bool shown = step && !(panel && panel->IsOpen());
    if (auto* text = hintText.Get()) {
        if (shown && text->text != step->text) text->SetText(step->text);
        if (text->Enabled() != shown) text->SetEnabled(shown);
    }
    // The indicator goes back to the nearest harvest between steps and after the last.
    if (auto* pointer = chooser.Get(); pointer && step != pointedFor) {
        // Steps are told apart by address, so the list must not be resized while the guide runs.
        // The pointer is set once per change of step, not at each update.
        pointedFor = step;
        engine::GameObject* target = step ? step->target.Get() : nullptr;
        // A null target is passed on only if this guide had set one before, which leaves the
        // chooser alone when there is nothing to take back.
        if (target || pointing) pointer->PointAt(target);
        pointing = target != nullptr;
    }
}
