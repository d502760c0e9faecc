#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A value handle to a loaded scene. It stays comparable after the scene is unloaded, but then reads
// as invalid with an empty name and no objects.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle(handle) {}

    int Handle() const { return handle; }
    bool IsValid() const;
    bool IsLoaded() const { return IsValid(); }
    std::string Name() const;  // the file name without folder, "Main"
    std::string Path() const;  // the resources path, "Scenes/Main"
    int BuildIndex() const;    // -1 when the scene is not in the build list
    bool IsPersistent() const;
    std::size_t RootCount() const;
    // Root objects in hierarchy order.
    std::vector<GameObject*> RootObjects() const;

    bool operator==(const Scene&) const = default;

private:
    int handle = 0;
};

enum class LoadSceneMode { Single, Additive };

struct LoadSceneParameters {
    LoadSceneMode loadSceneMode = LoadSceneMode::Single;
};

}  // namespace engine
