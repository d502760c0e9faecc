/*
 * Carries daily reward states between one saved dictionary and the handlers of the scene. The
 * first valid scene connects the scene callbacks and the grab function. After that, a loaded scene
 * rebuilds the registry of handlers by key and hands out the saved states, while a save collects
 * them again through the grab, which scans the scenes itself and does not use the registry. An
 * empty optional means the registry is not built, as between scenes.
 */
#include "game/idle/DailyRewardManager.h"

#include "engine/core/Log.h"
#include "game/save/SaveManager.h"
#include "game/scene/SceneHelper.h"
#include "game/scene/SceneLoader.h"

namespace Zelk::IdleTime::DailyReward {

namespace {
constexpr const char* StatesSaveKey = "DailyRewardSaveStates";

void ReportMissingKey(const DailyRewardHandler& handler) {
    engine::Log::Error("Daily Reward Handler on object {} has no SaveKey set. Set one before continuing",
                       handler.GetGameObject().Name());
}

void ReportRepeatedKey(const DailyRewardHandler& handler) {
    engine::Log::Error(
        "Daily Reward Handler on object {} has the SaveKey {} of another handler. Give each handler its own; "
        "only the first one is kept",
        handler.GetGameObject().Name(), handler.SaveKey());
}
}  // namespace

void DailyRewardManager::Initialize() {
    SceneLoader::LoadedFirstValidSceneAction.Add(&DailyRewardManager::OnLoadedFirstValidScene);
}

void DailyRewardManager::DeclareManagedSaveValues() {
    Save::SaveManager::Declare<DailyRewardManager>("DailyRewardManager",
                                                   Save::SaveCategoryAttribute{"Daily Reward"})
        .Static("SavedDailyRewardStates", &SavedDailyRewardStates, {StatesSaveKey, true});
}

void DailyRewardManager::Reset() {
    SavedDailyRewardStates.reset();
    dailyRewardHandlers.reset();
}

void DailyRewardManager::OnLoadedFirstValidScene() {
    SceneLoader::LoadedSceneAction.Add(&DailyRewardManager::OnLoadedScene);
    SceneLoader::BeforeSceneLoadAction.Add(&DailyRewardManager::OnBeforeSceneLoad);
    // A value already in the field is kept, so stored states are not replaced by a new instance;
    // only an empty field gets one, under the key it was declared with.
    if (!SavedDailyRewardStates)
        SavedDailyRewardStates = Save::SaveValue<>::CreateInstance<SaveValueDailyRewardStates>(StatesSaveKey);
    if (SavedDailyRewardStates) SavedDailyRewardStates->SetGrabSaveValueFunction(&GetDailyRewardSaveState);
}

void DailyRewardManager::OnLoadedScene() {
    // Rebuilt for every scene, whichever before-load subscriber ran first, so no handler of the last
    // scene stands in for one of this scene.
    dailyRewardHandlers.reset();
    AssignListeners();
    // Nothing stored (a fresh install, a wipe, unreadable text) is no saved state at all.
    std::shared_ptr<StateDictionary> saved =
        SavedDailyRewardStates ? SavedDailyRewardStates->Value() : nullptr;
    if (!saved) return;
    for (const auto& [key, state] : *saved) {
        // A null entry is passed over, because handing it on would replace whatever state the
        // handler has. A key without a handler in this scene is passed over too.
        if (!state) continue;
        if (auto* handler = FindHandler(key)) handler->SetRewardState(state);
    }
}

void DailyRewardManager::OnBeforeSceneLoad() {
    dailyRewardHandlers.reset();
}

void DailyRewardManager::AssignListeners() {
    if (dailyRewardHandlers) return;
    // Created before the scan, so a scene without handlers still has a built, empty registry, and
    // a second call returns early.
    dailyRewardHandlers.emplace();
    for (auto* handler : SceneHelper::GetComponentsInScene<DailyRewardHandler>(false)) {
        if (handler->SaveKey().empty()) {
            ReportMissingKey(*handler);
            continue;
        }
        if (dailyRewardHandlers->count(handler->SaveKey()) != 0) {
            ReportRepeatedKey(*handler);
            continue;
        }
        (*dailyRewardHandlers)[handler->SaveKey()] = handler;
    }
}

DailyRewardHandler* DailyRewardManager::FindHandler(const std::string& saveKey) {
    if (!dailyRewardHandlers) return nullptr;
    auto found = dailyRewardHandlers->find(saveKey);
    // The result can be null, for an unknown key as well as an unbuilt registry, so callers must
    // check it.
    return found != dailyRewardHandlers->end() ? found->second.Get() : nullptr;
}

std::shared_ptr<DailyRewardManager::StateDictionary> DailyRewardManager::GetDailyRewardSaveState() {
    auto states = std::make_shared<StateDictionary>();
    std::shared_ptr<StateDictionary> saved =
        SavedDailyRewardStates ? SavedDailyRewardStates->Value() : nullptr;
    for (auto* handler : SceneHelper::GetComponentsInScene<DailyRewardHandler>(true)) {
        const std::string& key = handler->SaveKey();
        if (key.empty()) {
            ReportMissingKey(*handler);
            continue;
        }
        // The first handler found keeps the key: if two share one, the second neither overwrites
        // the first state nor adds its own.
        if (states->count(key) != 0) {
            ReportRepeatedKey(*handler);
            continue;
        }
        // Shares the handler's state object rather than copying it. A claim or a reset gives the
        // handler a new object, so the one collected here keeps its old streak and date until the
        // next grab.
        std::shared_ptr<DailyRewardState> state = handler->RewardState();
        if (!state && saved) {
            // Not started yet: what it was handed (or will be) is still its state.
            if (auto found = saved->find(key); found != saved->end()) state = found->second;
        }
        // With neither a live nor a saved state the key is left out, so no null entry is made.
        if (state) (*states)[key] = state;
    }
    return states;
}

}  // namespace Zelk::IdleTime::DailyReward
