#pragma once

#include <memory>
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/SceneManager.h"

namespace Zelk {

// The only sanctioned way to load a scene, and the hub that tells the rest of the game that a load is
// about to start, that the first valid scene has loaded, and that a scene has loaded.
class SceneLoader {
public:
    static inline bool PermissionToLoadSceneGiven = true;
    static inline bool ThrowUnauthorizedSceneLoadErrors = false;
    static inline engine::CallbackList<> BeforeSceneLoadAction;
    static inline engine::CallbackList<> LoadedFirstValidSceneAction;
    static inline engine::CallbackList<> LoadedSceneAction;

    static bool HasLoadedValidScene() { return hasLoadedValidScene; }

    // Load-time initializer: sets the load permission and listens to the engine's scene changes.
    static void Initialize();
    static void EnableUnauthorizedSceneLoadErrors() { ThrowUnauthorizedSceneLoadErrors = true; }

    static void LoadScene(const std::string& sceneName);
    static void LoadScene(const std::string& sceneName, engine::LoadSceneMode mode);
    static engine::Scene LoadScene(const std::string& sceneName, engine::LoadSceneParameters parameters);
    static void LoadScene(int sceneBuildIndex);
    static void LoadScene(int sceneBuildIndex, engine::LoadSceneMode mode);
    static engine::Scene LoadScene(int sceneBuildIndex, engine::LoadSceneParameters parameters);

    static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& sceneName);
    static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& sceneName,
                                                                  engine::LoadSceneMode mode);
    static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& sceneName,
                                                                  engine::LoadSceneParameters parameters);
    static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(int sceneBuildIndex);
    static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(int sceneBuildIndex,
                                                                  engine::LoadSceneMode mode);
    static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(int sceneBuildIndex,
                                                                  engine::LoadSceneParameters parameters);

    static void Reset();

private:
    static void OnBeforeSceneLoad();
    static void OnActiveSceneChanged(engine::Scene previous, engine::Scene next);

    static inline bool hasLoadedValidScene = false;
    static inline engine::CallbackToken sceneChangeToken = 0;
};

}  // namespace Zelk
