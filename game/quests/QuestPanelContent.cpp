/*
 * Matches the content's active state to the panel every frame.
 */
#include "game/quests/QuestPanelContent.h"

#include "engine/core/GameObject.h"
#include "game/presentation/PositionTweener.h"
#include "game/quests/QuestPreviewDisplay.h"

namespace Quests {

void QuestPanelContent::OnUpdate() {
    auto* panel = display.Get();
    auto* shown = content.Get();
    if (!panel || !shown) return;
    const auto* tweener = positionTweener.Get();
    // Hiding clears IsShown at once, so the sliding test keeps the content visible until the slide
    // out ends.
    const bool wanted = panel->IsShown() || (tweener && tweener->IsSliding());
    if (shown->ActiveSelf() != wanted) shown->SetActive(wanted);
}

}  // namespace Quests
