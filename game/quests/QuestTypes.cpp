/*
 * Describes the quest classes to the engine's type registry, pairing a string name with each data
 * member or member function listed. Plain data comes first, QuestRequirement and then QuestInfo,
 * followed by the components, each chained to a base class. One call to RegisterQuestTypes makes
 * all these entries, and the function keeps no state of its own. The strings stand apart from the
 * C++ identifiers, so renaming a member leaves its registered name as it was until the string is
 * changed too.
 */
#include "game/quests/QuestTypes.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/PositionTweener.h"
#include "game/quests/PlayerQuest.h"
#include "game/quests/QuestBoardLink.h"
#include "game/quests/QuestFillAnimation.h"
#include "game/quests/QuestInfo.h"
#include "game/quests/QuestItemAvailableHandler.h"
#include "game/quests/QuestPanelContent.h"
#include "game/quests/QuestPreviewDisplay.h"
#include "game/quests/QuestRequirementMergeItem.h"
#include "game/quests/QuestTrigger.h"
#include "game/resource/ResourceItemConverter.h"

// Member pointers are taken here from a free function, so whatever is listed must be accessible
// from outside its class: a member made private stops compiling here unless this function is a
// friend. The using directive covers only names in Quests; types from Player, Merge and engine
// keep their qualifiers.
void RegisterQuestTypes(engine::TypeRegistry& registry) {
    using namespace Quests;
    // Neither this class nor QuestInfo names a base: they are registered as plain data, not as
    // components.
    registry.Class<QuestRequirement>("QuestRequirement")
        .Field("itemType", &QuestRequirement::itemType)
        .Field("itemLevel", &QuestRequirement::itemLevel);
    registry.Class<QuestInfo>("QuestInfo")
        .Field("name", &QuestInfo::name)
        .Field("description", &QuestInfo::description)
        .Field("questIcon", &QuestInfo::questIcon)
        .Field("requirements", &QuestInfo::requirements)
        .Field("fillAnchor", &QuestInfo::fillAnchor)
        .Field("onCompletion", &QuestInfo::onCompletion);
    // The field is a shared_ptr that starts out holding a fresh QuestInfo. Only the pointer is
    // registered here; the members behind it are covered by QuestInfo's own entry above.
    registry.Class<QuestTrigger>("QuestTrigger").Base<engine::Behaviour>().Field("info", &QuestTrigger::info);
    // The operations are passed as plain member addresses, so giving either handler an overload of
    // the same name would make its address ambiguous without a cast.
    registry.Class<Player::PlayerQuest>("PlayerQuest")
        .Base<engine::Behaviour>()
        .Field("questTriggerLayer", &Player::PlayerQuest::questTriggerLayer)
        .Field("questTriggerEnterEvent", &Player::PlayerQuest::questTriggerEnterEvent)
        .Field("questTriggerExitEvent", &Player::PlayerQuest::questTriggerExitEvent)
        .Operation("OnPlayerTriggerEnter", &Player::PlayerQuest::OnPlayerTriggerEnter)
        .Operation("OnPlayerTriggerExit", &Player::PlayerQuest::OnPlayerTriggerExit);
    // The base here is Merge::MergeItem, and further down Merge::MergeboardBehaviour, where the
    // other components name engine::Behaviour. A change of a class's C++ base has to be repeated
    // in its Base call.
    registry.Class<QuestRequirementMergeItem>("QuestRequirementMergeItem")
        .Base<Merge::MergeItem>()
        .Field("requirementStateChangeEvent", &QuestRequirementMergeItem::requirementStateChangeEvent)
        .Operation("SetRequirementMet", &QuestRequirementMergeItem::SetRequirementMet);
    registry.Class<QuestPreviewDisplay>("QuestPreviewDisplay")
        .Base<engine::Behaviour>()
        .Field("nameLabel", &QuestPreviewDisplay::nameLabel)
        .Field("questIconImage", &QuestPreviewDisplay::questIconImage)
        .Field("requirementPreviews", &QuestPreviewDisplay::requirementPreviews)
        .Field("goButton", &QuestPreviewDisplay::goButton)
        .Field("completeButtonAction", &QuestPreviewDisplay::completeButtonAction)
        .Field("incompleteButtonAction", &QuestPreviewDisplay::incompleteButtonAction)
        .Field("hiddenMarker", &QuestPreviewDisplay::hiddenMarker)
        .Field("visibleMarker", &QuestPreviewDisplay::visibleMarker)
        .Field("positionTweener", &QuestPreviewDisplay::positionTweener)
        .Field("questFillAnimation", &QuestPreviewDisplay::questFillAnimation)
        .Operation("ShowQuest", &QuestPreviewDisplay::ShowQuest)
        .Operation("UpdateItems", &QuestPreviewDisplay::UpdateItems)
        .Operation("Hide", &QuestPreviewDisplay::Hide);
    registry.Class<QuestFillAnimation>("QuestFillAnimation")
        .Base<engine::Behaviour>()
        .Field("resourceItemAnimator", &QuestFillAnimation::resourceItemAnimator)
        .Field("spawnItemDelay", &QuestFillAnimation::spawnItemDelay)
        .Field("resourceItemTemplate", &QuestFillAnimation::resourceItemTemplate)
        .Operation("PlayQuestFill", &QuestFillAnimation::PlayQuestFill);
    registry.Class<QuestItemAvailableHandler>("QuestItemAvailableHandler")
        .Base<Merge::MergeboardBehaviour>()
        .Field("onItemMerged", &QuestItemAvailableHandler::onItemMerged)
        .Field("onItemDestroyed", &QuestItemAvailableHandler::onItemDestroyed);
    registry.Class<QuestBoardLink>("QuestBoardLink")
        .Base<engine::Behaviour>()
        .Field("boardRoot", &QuestBoardLink::boardRoot)
        .Field("display", &QuestBoardLink::display)
        .Operation("TakeShownQuestItems", &QuestBoardLink::TakeShownQuestItems);
    registry.Class<QuestPanelContent>("QuestPanelContent")
        .Base<engine::Behaviour>()
        .Field("display", &QuestPanelContent::display)
        .Field("positionTweener", &QuestPanelContent::positionTweener)
        .Field("content", &QuestPanelContent::content);
    // Only a call is registered for this component and none of its data.
    registry.Class<QuestProgress>("QuestProgress")
        .Base<engine::Behaviour>()
        .Operation("MarkCompleted", &QuestProgress::MarkCompleted);
}
