#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class PositionTweener;
class QuestFillAnimation;

namespace Quests {

class QuestInfo;
class QuestRequirementMergeItem;

// The quest panel: slides in with a quest's name, icon and required items, each marked present or
// missing on the board, and completes the quest from its go button when all of them are there.
class QuestPreviewDisplay : public engine::Behaviour {
public:
    // After a successful press, the quest's own completion hook waits this long, so the items' flight
    // lands first.
    static constexpr float CompletionDelay = 1.5f;  // seconds

    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Image> questIconImage;
    std::vector<engine::Ref<QuestRequirementMergeItem>> requirementPreviews;
    engine::Ref<engine::Button> goButton;
    engine::Hook<> completeButtonAction;
    engine::Hook<> incompleteButtonAction;
    engine::Ref<engine::RectTransform> hiddenMarker;
    engine::Ref<engine::RectTransform> visibleMarker;
    engine::Ref<PositionTweener> positionTweener;
    engine::Ref<QuestFillAnimation> questFillAnimation;

    void ShowQuest(const std::shared_ptr<QuestInfo>& questInfo);
    void UpdateItems();
    void Hide();

    // The quest shown last, kept after the panel hides; null before any was shown.
    const std::shared_ptr<QuestInfo>& CurrentDisplaying() const { return currentDisplaying; }
    // Whether the last slide went to the shown position.
    bool IsShown() const { return shown; }

protected:
    void OnCreate() override;

private:
    void RefreshPreviews(const QuestInfo& quest);
    void GoCheck(const std::shared_ptr<QuestInfo>& quest);
    void SlideTo(const engine::RectTransform* marker);

    engine::Ref<engine::RectTransform> panelRect;
    std::shared_ptr<QuestInfo> currentDisplaying;
    bool shown = false;
};

}  // namespace Quests
