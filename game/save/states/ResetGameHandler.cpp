#include "game/save/states/ResetGameHandler.h"

#include <memory>

#include "engine/core/CallbackList.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/idle/SetTimer.h"
#include "game/save/SaveManager.h"
#include "game/scene/LoadingScreenController.h"
#include "game/scene/SceneLoader.h"
#include "game/services/Dialog.h"
#include "game/services/Privacy.h"

namespace Zelk::Save {

void ResetGameHandler::ResetGame(bool wipeData, const std::optional<ResetGameDisplayOptions>& options,
                                 std::function<void()> completion) {
    if (RefuseWhileUnderWay("reset")) return;
    underWay = true;
    // A test case that ends mid-reset must not leave the next one refused.
    engine::StaticResets::Register("Zelk::Save::ResetGameHandler", [] { underWay = false; });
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
                underWay = false;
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

bool ResetGameHandler::RefuseWhileUnderWay(const char* what) {
    if (!underWay) return false;
    engine::Log::Error("A load or reset is already under way; this {} is refused", what);
    return true;
}

void ResetGameHandler::AskAndWipe(const std::optional<ResetGameDisplayOptions>& options) {
    NativeDialog::Dialog::OpenDialog(
        "Reset the game?", "Every saved value is wiped and the game starts again", "Reset",
        [options] { ResetGame(true, options); }, "Cancel", nullptr);
}

}  // namespace Zelk::Save
