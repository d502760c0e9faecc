#include "game/save/states/ResetGameHandler.h"

#include <memory>

#include "engine/core/CallbackList.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/idle/SetTimer.h"
#include "game/save/SaveManager.h"
#include "game/scene/LoadingScreenController.h"
#include "game/scene/SceneLoader.h"
#include "game/services/Privacy.h"

namespace Zelk::Save {

void ResetGameHandler::ResetGame(bool wipeData, const std::optional<ResetGameDisplayOptions>& options,
                                 std::function<void()> completion) {
    const bool useLoadingScreen = options && options->DisplayLoadingDuration() > 0.0f;
    auto resetStep = [wipeData, useLoadingScreen, completion = std::move(completion)]() mutable {
        if (wipeData) {
            SaveManager::BlockAllChanges(true);
            SaveManager::Reset();
        }
        auto token = std::make_shared<engine::CallbackToken>(0);
        *token = SceneLoader::LoadedSceneAction.Add(
            [token, useLoadingScreen, wipeData, completion = std::move(completion)] {
                SceneLoader::LoadedSceneAction.Remove(*token);
                if (useLoadingScreen) {
                    UI::LoadingScreenController::LockCurrentDisplayState(false);
                    UI::LoadingScreenController::Display(false, "");
                }
                // The old scene is gone, so nothing is left that could write the game before back.
                if (wipeData) SaveManager::BlockAllChanges(false);
                // A wipe took the player's consent with it; the outside services hear of that.
                Privacy::PrivacyManager::OnStoredConsentReplaced();
                if (completion) completion();
            });
        SceneLoader::LoadScene(0);
        if (wipeData) {
            SaveManager::BlockAllChanges(false);
            // Now that nothing can be written back, the values in memory go back to their defaults too.
            SaveManager::Reset();
            // A save later in this frame, before the old scene goes, would write its state back.
            SaveManager::BlockAllChanges(true);
        }
        IdleTime::OfflineTimerManager::RebuildTimersFromSaveValue();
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
