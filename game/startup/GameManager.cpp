#include "game/startup/GameManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/idle/SetTimer.h"
#include "game/scene/SceneHelper.h"
#include "game/scene/SceneLoader.h"
#include "game/ui/BaseTransition.h"

GameManager* GameManager::Instance() {
    if (!instance) instance = Zelk::SceneHelper::GetComponentInScene<GameManager>(false);
    return instance.Get();
}

// A scene the build list lacks is refused before the cover rises, which would otherwise stay up over a
// load that never comes.
void GameManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(engine::SceneManager::BuildList().size())) {
        engine::Log::Error("GameManager: no scene has build index {}", buildIndex);
        return;
    }
    ChangeScene([buildIndex] { Zelk::SceneLoader::LoadScene(buildIndex, engine::LoadSceneMode::Single); });
}

void GameManager::LoadScene(const std::string& sceneName) {
    if (engine::SceneManager::BuildIndexOf(sceneName) < 0) {
        engine::Log::Error("GameManager: the build list has no scene '{}'", sceneName);
        return;
    }
    ChangeScene([sceneName] { Zelk::SceneLoader::LoadScene(sceneName, engine::LoadSceneMode::Single); });
}

void GameManager::ReloadScene() {
    ChangeScene([] {
        Zelk::SceneLoader::LoadScene(engine::SceneManager::ActiveScene().BuildIndex(),
                                     engine::LoadSceneMode::Single);
    });
}

void GameManager::Reset() {
    instance = nullptr;
}

void GameManager::OnCreate() {
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        engine::Destroy(this);
    if (auto* fader = screenTransitioner.Get()) fader->StartFadeOut(kFadeSeconds);
}

void GameManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

// The wait counts unscaled time, so a paused game (time scale 0) still changes scenes; the timer is
// not kept across the load it starts.
void GameManager::ChangeScene(std::function<void()> load) {
    if (changing) return;
    changing = true;
    if (auto* fader = screenTransitioner.Get()) fader->StartFadeIn(kFadeSeconds);
    Zelk::General::SetTimer::StartTimer(kLoadDelaySeconds, std::move(load), std::nullopt, false, true);
}
