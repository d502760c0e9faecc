#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/SceneManager.h"

namespace engine {

class GameObject;

// The engine's own record of the loaded scenes; SceneManager is its static facade.
class SceneRegistry {
public:
    struct SceneData {
        int handle = 0;
        std::string name;
        std::string path;
        int buildIndex = -1;
        bool persistent = false;
        std::vector<std::unique_ptr<GameObject>> objects;  // owner; any order
        std::vector<GameObject*> roots;                    // hierarchy order
    };

    SceneRegistry();
    ~SceneRegistry();

    SceneData* Find(int handle);
    SceneData* FindByName(const std::string& nameOrPath);
    const std::vector<SceneData*>& LoadedScenes() const { return loadedOrder; }
    Scene Active() const { return Scene(activeHandle); }
    bool SetActive(Scene scene);
    Scene Persistent() const { return Scene(persistentHandle); }
    // Where new root objects go: the scene being built during a load, else the active scene.
    SceneData& CreationTarget();

    Scene CreateScene(const std::string& name, const std::string& path = {}, int buildIndex = -1,
                      int handle = 0);
    void Adopt(std::unique_ptr<GameObject> object, SceneData& scene);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void AddRoot(GameObject& object, SceneData& scene, int index = -1);
    void RemoveRoot(GameObject& object);
    // Moves a root object and its descendants into another scene.
    void MoveToScene(GameObject& object, SceneData& scene);

    std::vector<std::string> buildList;
    std::map<std::string, SceneBuilder> codeBuilt;
    std::function<bool(const std::string& path)> source;

    CallbackList<Scene, Scene> activeSceneChanged;
    CallbackList<Scene, LoadSceneMode> sceneLoaded;
    CallbackList<Scene> sceneUnloaded;

    int BuildIndexOf(const std::string& nameOrPath) const;
    std::shared_ptr<AsyncOperation> Request(int buildIndex, const std::string& nameOrPath,
                                            LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> RequestUnload(Scene scene);
    // Runs the loads asked for so far; those still waiting for activation stay queued.
    void ProcessLoads();
    // Destroys every object of every scene (persistent included), as at shutdown.
    void DestroyAll();

private:
    struct LoadRequest {
        int buildIndex;
        LoadSceneMode mode;
        bool unload = false;
        int unloadHandle = 0;
        std::shared_ptr<AsyncOperation> operation;
    };
    void Load(const LoadRequest& request);
    void Unload(SceneData& scene);
    void DestroyRootsNow(SceneData& scene);

    std::vector<std::unique_ptr<SceneData>> scenes;
    std::vector<SceneData*> loadedOrder;  // persistent excluded
    std::vector<LoadRequest> requests;
    SceneData* building = nullptr;
    int nextHandle = 1;
    int activeHandle = 0;
    int persistentHandle = 0;
};

}  // namespace engine
