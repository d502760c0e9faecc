#include "game/save/states/ResetGameHandler.h"

#include <memory>

#include "engine/core/CallbackList.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/idle/SetTimer.h"
#include "game/save/SaveManager.h"
#include "game/scene/LoadingScreenController.h"
#include "game/scene/SceneLoader.h"

namespace Zelk::Save {

void ResetGameHandler::ResetGame(bool wipeData, const std::optional<ResetGameDisplayOptions>& options,
                                 std::function<void()> completion) {
    const bool useLoadingScreen = options && options->DisplayLoadingDuration() > 0.0f;
    auto resetStep = [wipeData, useLoadingScreen, completion = std::move(completion)] {
        if (wipeData) {
            SaveManager::BlockAllChanges(true);
            SaveManager::Reset();
        }
        auto token = std::make_shared<engine::CallbackToken>(0);
        *token = SceneLoader::LoadedSceneAction.Add([token, useLoadingScreen] {
            if (useLoadingScreen) {
                UI::LoadingScreenController::LockCurrentDisplayState(false);
                UI::LoadingScreenController::Display(false, "");
            }
            SceneLoader::LoadedSceneAction.Remove(*token);
        });
        SceneLoader::LoadScene(0);
        if (wipeData) {
            SaveManager::BlockAllChanges(false);
            // Now that nothing can be written back, the values in memory go back to their defaults too.
            SaveManager::Reset();
        }
        IdleTime::OfflineTimerManager::RebuildTimersFromSaveValue();
        if (completion) completion();
    };
    if (!useLoadingScreen) {
        resetStep();
        return;
    }
    UI::LoadingScreenController::Display(true, options->DisplayLoadingMessage());
    UI::LoadingScreenController::LockCurrentDisplayState(true);
    General::SetTimer::StartTimer(options->DisplayLoadingDuration(), resetStep, "ResetGameLoadingScreenTimer",
                                  true, true);
}

}  // namespace Zelk::Save
