#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/GameEnums.h"
#include "game/save/SaveValueTypes.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
namespace Player {
class PlayerToolsInventory;
}
class FirstHint;
class HarvestTargetChooser;

// One step of the guided start: what the hint says while it is the step, where the target indicator
// points meanwhile, and what ends it.
struct GuidedStep {
    std::string milestone;                   // the name Reach is told with when it is done ("OpenBoard")
    std::string text;                        // the hint while it is the step
    engine::Ref<engine::GameObject> target;  // where the indicator points; none: the nearest harvest
    ToolType tool = ToolType::Undefined;     // a tool whose finding also ends the step
};

// The island's first minutes after the first hint: one hint at a time (open the board, merge two
// twins, fetch the pickaxe...), each with the indicator on what it is about, each shown until its
// milestone is reached and never again after (kept as seen). A milestone reached early, before its
// step comes up, is kept as well, so nobody is told to do what they have done. Waits for the first
// hint to do its work, and hides while the board is open.
class GuidedStart : public engine::Behaviour {
public:
    static constexpr const char* SeenSaveKey = "GuidedStartSeenSaveKey";

    std::vector<GuidedStep> steps;
    engine::Ref<engine::Text> hintText;
    engine::Ref<FirstHint> firstHint;
    engine::Ref<HarvestTargetChooser> chooser;
    engine::Ref<Player::PlayerToolsInventory> toolsInventory;
    // Filled by the save manager: the milestones reached, in the order they were.
    std::shared_ptr<Zelk::Save::SaveValueListString> seen;

    // Marks the milestone reached (from a hook, or from code that watches the board).
    void Reach(const std::string& milestone);
    bool Reached(const std::string& milestone) const;
    // The step the player is on; null once every step is done or before the first hint is done.
    const GuidedStep* Current() const;

    static void DeclareManagedSaveValues();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Refresh();

    const GuidedStep* pointedFor = nullptr;  // the step whose target the indicator was given
    bool pointing = false;
};
