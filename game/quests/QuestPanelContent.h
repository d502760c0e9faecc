#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PositionTweener;

namespace Quests {

class QuestPreviewDisplay;

// Switches the quest panel's content off once the panel has slid out of view, and on again as it
// shows, so a hidden panel's buttons are neither counted on screen nor reachable by any focus.
class QuestPanelContent : public engine::Behaviour {
public:
    engine::Ref<QuestPreviewDisplay> display;
    engine::Ref<PositionTweener> positionTweener;
    engine::Ref<engine::GameObject> content;

protected:
    void OnUpdate() override;
};

}  // namespace Quests
