/*
 * Drives the quest panel from display to completion. ShowQuest fills the panel, slides it in and
 * binds the go button to GoCheck for that quest; UpdateItems redoes only the previews when the
 * board changes. GoCheck tests the board again at the press, then either reports the quest
 * incomplete or starts the fill animation and a delayed completion.
 */
#include "game/quests/QuestPreviewDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/idle/SetTimer.h"
#include "game/merge/MergeItemInfo.h"
#include "game/presentation/PositionTweener.h"
#include "game/quests/QuestFillAnimation.h"
#include "game/quests/QuestInfo.h"
#include "game/quests/QuestRequirementMergeItem.h"

namespace Quests {

void QuestPreviewDisplay::OnCreate() {
    panelRect = GetGameObject().GetComponent<engine::RectTransform>();
}

void QuestPreviewDisplay::ShowQuest(const std::shared_ptr<QuestInfo>& questInfo) {
    if (!questInfo) return;
    currentDisplaying = questInfo;
    if (auto* icon = questIconImage.Get()) icon->SetSprite(questInfo->QuestIcon());
    SlideTo(visibleMarker.Get());
    shown = true;
    if (auto* label = nameLabel.Get()) label->SetText(questInfo->Name());
    RefreshPreviews(*questInfo);
    if (auto* button = goButton.Get()) {
        // Listeners pile up otherwise, and one press would also check quests shown earlier.
        button->onClickEvent.RemoveAllListeners();
        // The listener holds a Ref rather than this, so a press after the panel is gone does
        // nothing.
        engine::Ref<QuestPreviewDisplay> self(this);
        button->onClickEvent.AddListener([self, questInfo] {
            if (auto* display = self.Get()) display->GoCheck(questInfo);
        });
    }
}

void QuestPreviewDisplay::UpdateItems() {
    // The last quest stays current after Hide, so its previews are refreshed while hidden too.
    if (currentDisplaying) RefreshPreviews(*currentDisplaying);
}

void QuestPreviewDisplay::Hide() {
    SlideTo(hiddenMarker.Get());
    shown = false;
}

void QuestPreviewDisplay::RefreshPreviews(const QuestInfo& quest) {
    const auto& requirements = quest.Requirements();
    // Previews and requirements pair up by index, and the shorter list ends the loop.
    for (std::size_t i = 0; i < requirementPreviews.size() && i < requirements.size(); ++i) {
        auto* preview = requirementPreviews[i].Get();
        if (!preview) continue;
        const QuestRequirement& requirement = requirements[i];
        preview->SetMergeItemInfo(
            std::make_shared<Merge::MergeItemInfo>(requirement.ItemLevel(), requirement.ItemType(), 0));
        preview->SetRequirementMet(requirement.IsPresentOnBoard());
    }
}

void QuestPreviewDisplay::GoCheck(const std::shared_ptr<QuestInfo>& quest) {
    if (!quest->AllRequirementsPresent()) {
        incompleteButtonAction.Invoke();
        return;
    }
    // Told before the fill and the timer start, so listeners act on the board at the press and not
    // after the delay.
    completeButtonAction.Invoke();
    if (auto* fill = questFillAnimation.Get()) fill->PlayQuestFill(quest);
    // The timer's lambda owns a share of the quest and does not touch the panel, so the quest
    // lives until its hook is told.
    Zelk::General::SetTimer::StartTimer(
        CompletionDelay, [quest] { quest->OnCompletion().Invoke(); }, "Quest Completion", false, false);
}

void QuestPreviewDisplay::SlideTo(const engine::RectTransform* marker) {
    auto* rect = panelRect.Get();
    auto* tweener = positionTweener.Get();
    if (!rect || !marker) return;
    // Starting from the present position lets a slide reversed midway continue from where the
    // panel is.
    const glm::vec3 from(rect->AnchoredPosition(), 0.0f);
    const glm::vec3 to(marker->AnchoredPosition(), 0.0f);
    // Without a tweener the panel jumps straight to the marker.
    if (tweener)
        tweener->Transition(from, to);
    else
        rect->SetAnchoredPosition(glm::vec2(to));
}

}  // namespace Quests
