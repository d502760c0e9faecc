#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;

// A scene load in progress. Loads take effect at the end of the frame in which they were asked for;
// while allowSceneActivation is false the load waits (progress 0.9).
class AsyncOperation {
public:
    bool IsDone() const { return done; }
    float Progress() const { return done ? 1.0f : 0.9f; }
    bool allowSceneActivation = true;
    Scene scene;  // the loaded scene once done
    bool failed = false;
    CallbackList<AsyncOperation&> CompletedAction;

private:
    friend class SceneRegistry;
    bool done = false;
};

// Fills a scene being built with its objects. Returns false when the scene cannot be built.
using SceneBuilder = std::function<bool(const std::string& path)>;

// The scenes of the current engine: the build list, loading and the persistent scene.
class SceneManager {
public:
    static Scene ActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene PersistentScene();
    static int SceneCount();  // loaded scenes, the persistent one not counted
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(const std::string& nameOrPath);

    // The build list: resources paths of the scenes in order; index 0 is the first scene.
    static void SetBuildList(std::vector<std::string> scenePaths);
    static const std::vector<std::string>& BuildList();
    static int BuildIndexOf(const std::string& nameOrPath);  // -1 when absent
    // How scene files become objects (set by the data layer).
    static void SetSceneSource(std::function<bool(const std::string& path)> source);
    // A scene built by code instead of a file, added to the end of the build list (tests, tools).
    static void RegisterScene(const std::string& path, SceneBuilder builder);

    static void LoadScene(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // The returned handle becomes valid when the load takes effect at the end of the frame.
    static Scene LoadScene(const std::string& nameOrPath, LoadSceneParameters parameters);
    static Scene LoadScene(int buildIndex, LoadSceneParameters parameters);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& nameOrPath,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& nameOrPath,
                                                          LoadSceneParameters parameters);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneParameters parameters);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    // An empty scene, loaded at once (not the active one unless none is).
    static Scene CreateScene(const std::string& name);
    static void MoveGameObjectToScene(GameObject* object, Scene scene);

    // Told (previous, new) after the new scene's objects exist and ran their on-creation calls, and
    // before any of them runs its before-the-first-frame call.
    static CallbackList<Scene, Scene>& ActiveSceneChangedAction();
    static CallbackList<Scene, LoadSceneMode>& SceneLoadedAction();
    static CallbackList<Scene>& SceneUnloadedAction();
};

}  // namespace engine
