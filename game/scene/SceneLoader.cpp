#include "game/scene/SceneLoader.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace Zelk {

using engine::LoadSceneMode;
using engine::LoadSceneParameters;
using engine::SceneManager;

void SceneLoader::Initialize() {
    PermissionToLoadSceneGiven = true;
    auto& changed = SceneManager::ActiveSceneChangedAction();
    if (sceneChangeToken != 0) changed.Remove(sceneChangeToken);
    sceneChangeToken = changed.Add(&SceneLoader::OnActiveSceneChanged);
}

void SceneLoader::Reset() {
    PermissionToLoadSceneGiven = true;
    ThrowUnauthorizedSceneLoadErrors = false;
    BeforeSceneLoadAction.Clear();
    LoadedFirstValidSceneAction.Clear();
    LoadedSceneAction.Clear();
    hasLoadedValidScene = false;
    sceneChangeToken = 0;
}

void SceneLoader::OnBeforeSceneLoad() {
    PermissionToLoadSceneGiven = true;
    if (!BeforeSceneLoadAction.Empty()) BeforeSceneLoadAction.Invoke();
}

void SceneLoader::OnActiveSceneChanged(engine::Scene, engine::Scene next) {
    if (next.Name().empty() && !engine::Application::IsDevelopment()) return;
    if (!hasLoadedValidScene) {
        hasLoadedValidScene = true;
        LoadedFirstValidSceneAction.Invoke();
    }
    if (!BeforeSceneLoadAction.Empty() && ThrowUnauthorizedSceneLoadErrors && !PermissionToLoadSceneGiven) {
        throw std::runtime_error(
            "Scene load detected that wasn't initialised through SceneLoader. Some components rely on its "
            "events. "
            "Load scenes through SceneLoader.LoadScene instead of the engine's scene manager.");
    }
    PermissionToLoadSceneGiven = false;
    LoadedSceneAction.Invoke();
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    LoadScene(sceneName, LoadSceneMode::Single);
}
void SceneLoader::LoadScene(const std::string& sceneName, LoadSceneMode mode) {
    OnBeforeSceneLoad();
    SceneManager::LoadScene(sceneName, mode);
}
engine::Scene SceneLoader::LoadScene(const std::string& sceneName, LoadSceneParameters parameters) {
    OnBeforeSceneLoad();
    return SceneManager::LoadScene(sceneName, parameters);
}
void SceneLoader::LoadScene(int sceneBuildIndex) {
    LoadScene(sceneBuildIndex, LoadSceneMode::Single);
}
void SceneLoader::LoadScene(int sceneBuildIndex, LoadSceneMode mode) {
    OnBeforeSceneLoad();
    SceneManager::LoadScene(sceneBuildIndex, mode);
}
engine::Scene SceneLoader::LoadScene(int sceneBuildIndex, LoadSceneParameters parameters) {
    OnBeforeSceneLoad();
    return SceneManager::LoadScene(sceneBuildIndex, parameters);
}

std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadSceneAsync(const std::string& sceneName) {
    return LoadSceneAsync(sceneName, LoadSceneMode::Single);
}
std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadSceneAsync(const std::string& sceneName,
                                                                    LoadSceneMode mode) {
    OnBeforeSceneLoad();
    return SceneManager::LoadSceneAsync(sceneName, mode);
}
std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadSceneAsync(const std::string& sceneName,
                                                                    LoadSceneParameters parameters) {
    OnBeforeSceneLoad();
    return SceneManager::LoadSceneAsync(sceneName, parameters);
}
std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadSceneAsync(int sceneBuildIndex) {
    return LoadSceneAsync(sceneBuildIndex, LoadSceneMode::Single);
}
std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadSceneAsync(int sceneBuildIndex, LoadSceneMode mode) {
    OnBeforeSceneLoad();
    return SceneManager::LoadSceneAsync(sceneBuildIndex, mode);
}
std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadSceneAsync(int sceneBuildIndex,
                                                                    LoadSceneParameters parameters) {
    OnBeforeSceneLoad();
    return SceneManager::LoadSceneAsync(sceneBuildIndex, parameters);
}

}  // namespace Zelk
