#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/idle/DailyRewardHandler.h"
#include "game/idle/DailyRewardState.h"
#include "game/save/SaveJson.h"
#include "game/save/SaveValueDictionary.h"

namespace Zelk::IdleTime::DailyReward {

// Keeps the state of every daily reward in one saved dictionary, by each handler's save key, and
// hands each handler of a newly loaded scene its saved state before the handler's first frame.
class DailyRewardManager {
public:
    using StateDictionary = Serialization::Dictionary<std::string, std::shared_ptr<DailyRewardState>>;
    class SaveValueDailyRewardStates final
        : public Save::SaveValueDictionary<std::string, std::shared_ptr<DailyRewardState>> {};

    // Load-time initializer.
    static void Initialize();
    // Declares the saved dictionary to the save manager; from the module's registration.
    static void DeclareManagedSaveValues();
    static void Reset();

    // The save value's grab function: key to state of every handler of the active and persistent
    // scenes. A handler with no key, or with the key of one found before it, is left out with an
    // error; one that has no state yet keeps its saved one.
    static std::shared_ptr<StateDictionary> GetDailyRewardSaveState();
    // The handler registered under the key in the active scene; null between scenes.
    static DailyRewardHandler* FindHandler(const std::string& saveKey);

private:
    using HandlerDictionary = Serialization::Dictionary<std::string, engine::Ref<DailyRewardHandler>>;

    static void OnLoadedFirstValidScene();
    static void OnLoadedScene();
    static void OnBeforeSceneLoad();
    static void AssignListeners();

    // Saved on every change, so each save sweep's grab writes it at once.
    static inline std::shared_ptr<SaveValueDailyRewardStates> SavedDailyRewardStates;
    static inline std::optional<HandlerDictionary> dailyRewardHandlers;
};

}  // namespace Zelk::IdleTime::DailyReward
