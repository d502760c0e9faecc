#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"

namespace engine {

class Transform;

// A new instance of the template's object tree under parent (null: a root of the active scene). The
// tree is built with lifecycle calls suspended and its references resolved among the new objects; then
// the on-creation calls run, inside this call, when the root ends up active in the hierarchy.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Template>& source, Transform* parent = nullptr);

// The instance root's component of type T; null, with an error, when the root has none (the instance
// stays).
template <class T>
T* Instantiate(const Template& source, Transform* parent = nullptr) {
    GameObject* root = Instantiate(source, parent);
    if (!root) return nullptr;
    T* component = root->GetComponent<T>();
    if (!component)
        Log::Error("{}: the root object '{}' has no {}", source.Source(), root->Name(),
                   SimpleTypeName(typeid(T)));
    return component;
}
template <class T>
T* Instantiate(const std::shared_ptr<Template>& source, Transform* parent = nullptr) {
    if (!source) {
        Log::Error("Instantiate was given no template");
        return nullptr;
    }
    return Instantiate<T>(*source, parent);
}

// A copy of a live object tree through its registered fields. References to objects inside the tree
// point at the copies; references outside it, and assets, stay as they are.
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);

}  // namespace engine
