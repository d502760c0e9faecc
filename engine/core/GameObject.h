#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;

// A scene object: a name, a layer (0..31), a tag, an active state, a transform and its components.
// Its scene owns it; everything else holds a Ref.
class GameObject : public Object {
public:
    // A new active object at the root of the active scene (or of the scene being built).
    static GameObject* Create(std::string name = "GameObject");
    // A new object under the parent, in the parent's scene, placed at the parent's origin.
    static GameObject* Create(std::string name, Transform* parent);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    std::string DisplayName() const override { return name; }

    int Layer() const { return layer; }
    void SetLayer(int value);  // 0..31; other values are refused with an error
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene GetScene() const { return Scene(sceneHandle); }
    bool IsPendingDestroy() const { return pendingDestroy; }

    // Changes whenever the shape of this object's subtree (itself included) changes: an object in it
    // created, destroyed, activated or deactivated, re-parented or moved among its siblings, or a
    // component in it added, enabled, disabled or destroyed. Lists drawn from a tree (the UI's
    // pointer targets) are worked out again only when their root's revision has moved.
    std::uint64_t TreeRevision() const { return treeRevision; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    // Room for count components in all, for builders that know how many are coming.
    void ReserveComponents(std::size_t count) { components.reserve(count); }

    // Component searches; T may be an interface. Components pending destruction are still found.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components) {
            Component* candidate = component.get();
            // The exact class is the usual find, and much cheaper to check than a cast.
            if constexpr (std::is_base_of_v<Component, T>)
                if (ClassOf(*candidate) == typeid(T)) return static_cast<T*>(candidate);
            if (auto* match = dynamic_cast<T*>(candidate)) return match;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get())) result.push_back(match);
        return result;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const GameObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        VisitDepthFirst(includeInactive, [&](const GameObject& object) {
            for (auto* match : object.GetComponents<T>()) result.push_back(match);
            return true;
        });
        return result;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* at = &transform; at; at = at->Parent()) {
            const GameObject& object = at->Owner();
            if (!includeInactive && !object.activeInHierarchy) continue;
            if (auto* match = object.GetComponent<T>()) return match;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // The component's most derived class; out of line, since Component is incomplete here.
    static const std::type_info& ClassOf(const Component& component);

    // The first active object with this name or tag in the loaded scenes (persistent included).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindAllWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class Component;
    friend class Engine;
    friend class Lifecycle;
    friend class SceneRegistry;

    explicit GameObject(std::string name);

    // Visits this object and its descendants in depth-first order until the visitor returns false.
    template <class F>
    bool VisitDepthFirst(bool includeInactive, F&& visitor) const {
        if (!includeInactive && !activeInHierarchy) return true;
        if (!visitor(*this)) return false;
        for (const Transform* child : transform.Children())
            if (!child->Owner().VisitDepthFirst(includeInactive, visitor)) return false;
        return true;
    }
    void RefreshActiveInHierarchy();
    void RefreshActiveInHierarchyQuiet();
    // Moves the tree revision of this object and of every ancestor.
    void NoteTreeChange();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;  // set once the object is placed in a scene
    bool pendingDestroy = false;
    int sceneHandle = 0;
    std::size_t sceneSlot = 0;  // place in the scene's object list
    std::uint64_t treeRevision = 0;
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
};

// Destruction takes effect at the end of the frame: when-disabled, then when-destroyed, children
// included. Until then the object is still found.
void Destroy(GameObject* object);
void Destroy(Component* component);
template <class T>
void Destroy(const Ref<T>& target) {
    if (auto* object = target.Get()) Destroy(object);
}
// Keeps a root object across single scene loads by moving it to the persistent scene.
void KeepAcrossSceneLoads(GameObject* object);

}  // namespace engine

#include "engine/core/Component.h"
