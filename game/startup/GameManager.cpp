#include "game/startup/GameManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/idle/SetTimer.h"
#include "game/scene/SceneHelper.h"
#include "game/scene/SceneLoader.h"
#include "game/ui/BaseTransition.h"

GameManager* GameManager::Instance() {
    if (!instance) instance = Zelk::SceneHelper::GetComponentInScene<GameManager>(false);
    return instance.Get();
}

void GameManager::LoadScene(int buildIndex) {
    ChangeScene([buildIndex] { Zelk::SceneLoader::LoadScene(buildIndex, engine::LoadSceneMode::Single); });
}

void GameManager::LoadScene(const std::string& sceneName) {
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
    if (auto* fader = screenTransitioner.Get()) fader->StartFadeIn(kFadeSeconds);
    Zelk::General::SetTimer::StartTimer(kLoadDelaySeconds, std::move(load), std::nullopt, false, true);
}
