/*
 * Describes the island HUD's components and data types to the type registry by name, then declares
 * the values kept in saves. RegisterIslandUiTypes is the entry point and runs the three helpers in
 * turn; each chained call ties a string to a member pointer. Members filled by the save manager,
 * such as GuidedStart's seen or QuestChain's done, have no Field entry and are left to the
 * DeclareManagedSaveValues calls. The strings are separate from the C++ names, so renaming a
 * member does not change the name it is registered under.
 */
#include "game/hud/IslandUiTypes.h"

#include "engine/core/StaticReset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/BoardPanel.h"
#include "game/hud/DailyRewardGiver.h"
#include "game/hud/DailyRewardTable.h"
#include "game/hud/FirstHint.h"
#include "game/hud/GuidedStart.h"
#include "game/hud/HarvestTargetChooser.h"
#include "game/hud/HudFocusNavigator.h"
#include "game/hud/QuestChain.h"
#include "game/hud/ScreenAnchor.h"
#include "game/hud/SettingsPanel.h"
#include "game/idle/DailyRewardHandler.h"
#include "game/merge/BoardNotice.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/quests/QuestPreviewDisplay.h"
#include "game/quests/QuestTrigger.h"
#include "game/ui/TargetIndicator.h"

namespace {

// The board panel over the island, the pin's chooser and the daily reward's table and giver.
void RegisterBoardAndRewardTypes(engine::TypeRegistry& registry) {
    // The reset is only handed over here, not run. QuestChain reaches the panel through the static
    // BoardPanel::Instance(), which belongs to no single object.
    engine::StaticResets::Register("BoardPanel", &BoardPanel::Reset);
    registry.Class<BoardPanel>("BoardPanel")
        .Base<engine::Behaviour>()
        .Field("boardRoot", &BoardPanel::boardRoot)
        .Field("islandCamera", &BoardPanel::islandCamera)
        .Field("islandOnly", &BoardPanel::islandOnly)
        .Field("boardOnly", &BoardPanel::boardOnly)
        .Field("countText", &BoardPanel::countText)
        .Field("labelText", &BoardPanel::labelText)
        .Field("islandNotice", &BoardPanel::islandNotice)
        .Field("badge", &BoardPanel::badge)
        .Field("openedEvent", &BoardPanel::openedEvent)
        .Field("closedEvent", &BoardPanel::closedEvent)
        .Field("itemArrivedEvent", &BoardPanel::itemArrivedEvent)
        .Field("itemWaitingEvent", &BoardPanel::itemWaitingEvent)
        .Field("countChangedEvent", &BoardPanel::countChangedEvent)
        .Operation("Open", &BoardPanel::Open)
        .Operation("Close", &BoardPanel::Close)
        .Operation("Toggle", &BoardPanel::Toggle)
        .Operation("Deliver", &BoardPanel::Deliver)
        .Operation("Expect", &BoardPanel::Expect)
        .Operation("ArriveNext", &BoardPanel::ArriveNext);
    // The pin, the current target, the shown flag and the countdown are working state and stay
    // unlisted. PointAt accepts null, which releases the pin.
    registry.Class<HarvestTargetChooser>("HarvestTargetChooser")
        .Base<engine::Behaviour>()
        .Field("indicator", &HarvestTargetChooser::indicator)
        .Field("player", &HarvestTargetChooser::player)
        .Field("toolsInventory", &HarvestTargetChooser::toolsInventory)
        .Field("refreshSeconds", &HarvestTargetChooser::refreshSeconds)
        .Operation("PointAt", &HarvestTargetChooser::PointAt);
    // Follow is not listed as an operation: the anchor runs it itself, at creation and in each
    // late update.
    registry.Class<ScreenAnchor>("ScreenAnchor")
        .Base<engine::Behaviour>()
        .Field("uiTarget", &ScreenAnchor::uiTarget)
        .Field("viewCamera", &ScreenAnchor::viewCamera)
        .Field("distance", &ScreenAnchor::distance);
    // Registered without a base, unlike the table and the giver after it, which build on
    // DataObject and Behaviour.
    registry.Class<DailyRewardDay>("DailyRewardDay").Field("items", &DailyRewardDay::items);
    registry.Class<DailyRewardTable>("DailyRewardTable")
        .Base<engine::DataObject>()
        .Field("days", &DailyRewardTable::days);
    registry.Class<DailyRewardGiver>("DailyRewardGiver")
        .Base<engine::Behaviour>()
        .Field("handler", &DailyRewardGiver::handler)
        .Field("rewardTable", &DailyRewardGiver::rewardTable)
        .Field("rewardText", &DailyRewardGiver::rewardText)
        .Field("rewardGivenEvent", &DailyRewardGiver::rewardGivenEvent)
        .Operation("GiveReward", &DailyRewardGiver::GiveReward);
}

// The first minutes' hints and the quest chain.
void RegisterGuideAndChainTypes(engine::TypeRegistry& registry) {
    registry.Class<FirstHint>("FirstHint")
        .Base<engine::Behaviour>()
        .Field("hintGraphic", &FirstHint::hintGraphic)
        .Operation("OnHarvested", &FirstHint::OnHarvested)
        .Operation("OnCollected", &FirstHint::OnCollected);
    // The element type of the steps list registered next, a plain struct and so without a base. By
    // default it has no target and an Undefined tool.
    registry.Class<GuidedStep>("GuidedStep")
        .Field("milestone", &GuidedStep::milestone)
        .Field("text", &GuidedStep::text)
        .Field("target", &GuidedStep::target)
        .Field("tool", &GuidedStep::tool);
    // Of the milestone methods only Reach is an operation; Reached and Current are there for C++
    // callers.
    registry.Class<GuidedStart>("GuidedStart")
        .Base<engine::Behaviour>()
        .Field("steps", &GuidedStart::steps)
        .Field("hintText", &GuidedStart::hintText)
        .Field("firstHint", &GuidedStart::firstHint)
        .Field("chooser", &GuidedStart::chooser)
        .Field("toolsInventory", &GuidedStart::toolsInventory)
        .Operation("Reach", &GuidedStart::Reach);
    // The element type of QuestChain's links. Reward skips an Undefined tool and an
    // autoMergeSeconds of zero or less, and the lists may be empty, so a link fills in only what
    // it gives.
    registry.Class<QuestChainLink>("QuestChainLink")
        .Field("quest", &QuestChainLink::quest)
        .Field("doneMarker", &QuestChainLink::doneMarker)
        .Field("area", &QuestChainLink::area)
        .Field("opens", &QuestChainLink::opens)
        .Field("closes", &QuestChainLink::closes)
        .Field("rewardItems", &QuestChainLink::rewardItems)
        .Field("tool", &QuestChainLink::tool)
        .Field("autoMergeSeconds", &QuestChainLink::autoMergeSeconds);
    // The two operations are the halves of finishing a quest: CommitShownQuest takes no argument
    // and reads the quest from display, while Complete is told its name.
    registry.Class<QuestChain>("QuestChain")
        .Base<engine::Behaviour>()
        .Field("links", &QuestChain::links)
        .Field("toolsInventory", &QuestChain::toolsInventory)
        .Field("display", &QuestChain::display)
        .Operation("CommitShownQuest", &QuestChain::CommitShownQuest)
        .Operation("Complete", &QuestChain::Complete);
}

// The settings and the focus a gamepad and the keys move.
void RegisterSettingsAndFocusTypes(engine::TypeRegistry& registry) {
    // The toggles take no argument because they read the present state themselves, so one button
    // serves both directions.
    registry.Class<SettingsPanel>("SettingsPanel")
        .Base<engine::Behaviour>()
        .Field("window", &SettingsPanel::window)
        .Field("musicLabel", &SettingsPanel::musicLabel)
        .Field("soundLabel", &SettingsPanel::soundLabel)
        .Field("fullScreenLabel", &SettingsPanel::fullScreenLabel)
        .Field("qualityLabel", &SettingsPanel::qualityLabel)
        .Field("openedEvent", &SettingsPanel::openedEvent)
        .Field("closedEvent", &SettingsPanel::closedEvent)
        .Operation("Open", &SettingsPanel::Open)
        .Operation("Close", &SettingsPanel::Close)
        .Operation("Toggle", &SettingsPanel::Toggle)
        .Operation("ToggleMusic", &SettingsPanel::ToggleMusic)
        .Operation("ToggleSound", &SettingsPanel::ToggleSound)
        .Operation("ToggleFullScreen", &SettingsPanel::ToggleFullScreen)
        .Operation("NextQuality", &SettingsPanel::NextQuality)
        .Operation("Quit", &SettingsPanel::Quit);
    // The class overrides two tests and adds no field or operation, so its base is all the entry
    // needs.
    registry.Class<HudFocusNavigator>("HudFocusNavigator").Base<engine::FocusNavigator>();
}

}  // namespace

void RegisterIslandUiTypes(engine::TypeRegistry& registry) {
    RegisterBoardAndRewardTypes(registry);
    RegisterGuideAndChainTypes(registry);
    RegisterSettingsAndFocusTypes(registry);
    // Registering a type does not declare its save values, so a new type that keeps some needs its
    // own call here too. HarvestTargetChooser and ScreenAnchor, for instance, keep nothing between
    // runs and are absent.
    BoardPanel::DeclareManagedSaveValues();
    SettingsPanel::DeclareManagedSaveValues();
    FirstHint::DeclareManagedSaveValues();
    QuestChain::DeclareManagedSaveValues();
    GuidedStart::DeclareManagedSaveValues();
}
