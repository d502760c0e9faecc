#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace Zelk {

// Finds scene components in the active scene and in the persistent scene. Each scene is searched
// root by root in hierarchy order, depth first, inactive objects included. T may be an interface.
class SceneHelper {
public:
    template <class T>
    static T* GetComponentInScene(bool includePersistentScene) {
        if (T* found = FirstIn<T>(engine::SceneManager::ActiveScene())) return found;
        return includePersistentScene ? FirstIn<T>(engine::SceneManager::PersistentScene()) : nullptr;
    }

    template <class T>
    static std::vector<T*> GetComponentsInScene(bool includePersistentScene) {
        std::vector<T*> found = AllIn<T>(engine::SceneManager::ActiveScene());
        if (includePersistentScene) {
            auto persistent = AllIn<T>(engine::SceneManager::PersistentScene());
            found.insert(found.end(), persistent.begin(), persistent.end());
        }
        return found;
    }

    static std::vector<engine::Component*> GetAllComponentsInActiveScene() {
        return GetAllComponentsInScene(engine::SceneManager::ActiveScene());
    }
    static std::vector<engine::Component*> GetAllComponentsInPersistentScene() {
        return GetAllComponentsInScene(engine::SceneManager::PersistentScene());
    }
    static std::vector<engine::Component*> GetAllComponentsInScene(engine::Scene scene) {
        return AllIn<engine::Component>(scene);
    }

private:
    template <class T>
    static T* FirstIn(engine::Scene scene) {
        for (auto* root : scene.RootObjects())
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> AllIn(engine::Scene scene) {
        std::vector<T*> found;
        for (auto* root : scene.RootObjects()) {
            auto inRoot = root->GetComponentsInChildren<T>(true);
            found.insert(found.end(), inRoot.begin(), inRoot.end());
        }
        return found;
    }
};

}  // namespace Zelk
