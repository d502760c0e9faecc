#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"

namespace Pool {

// Puts an object back into its free state; for scene components that is "inactive".
class IResettable {
public:
    virtual ~IResettable() = default;
    virtual void Reset() = 0;
};

template <class T>
class IFactory {
public:
    virtual ~IFactory() = default;
    virtual T* Create() = 0;
};

// Plain objects made with their parameterless constructor; the pool owns them.
template <class T>
class Factory : public IFactory<T> {
public:
    T* Create() override { return owned.emplace_back(std::make_unique<T>()).get(); }

private:
    std::vector<std::unique_ptr<T>> owned;
};

namespace detail {
inline std::string TemplateName(const engine::Template& source) {
    const auto& root = source.Root();
    if (root.is_object() && root.contains("name") && root["name"].is_string())
        return root["name"].get<std::string>();
    return "GameObject";
}
}  // namespace detail

// Clones of an object template; the clone's T component is what the pool holds.
template <class T>
class TemplateFactory : public IFactory<T> {
public:
    explicit TemplateFactory(std::shared_ptr<engine::Template> source)
        : templ(std::move(source)), name(templ ? detail::TemplateName(*templ) : "GameObject") {}
    TemplateFactory(std::shared_ptr<engine::Template> source, std::string baseName)
        : templ(std::move(source)), name(std::move(baseName)) {}
    TemplateFactory(std::shared_ptr<engine::Template> source, engine::Transform* parentTransform)
        : TemplateFactory(std::move(source)) {
        if (parentTransform) parent = engine::Ref<engine::GameObject>(&parentTransform->Owner());
    }

    T* Create() override {
        if (!templ) {
            engine::Log::Error("A template pool was given no template");
            return nullptr;
        }
        auto* parentObject = parent.Get();
        engine::GameObject* clone =
            engine::Instantiate(*templ, parentObject ? &parentObject->GetTransform() : nullptr);
        if (!clone) return nullptr;
        clone->SetName(name + std::to_string(index));
        ++index;
        T* component = clone->GetComponent<T>();
        if (!component)
            engine::Log::Error("The pooled template '{}' has no {}", name, engine::SimpleTypeName(typeid(T)));
        return component;
    }

    int Index() const { return index; }

private:
    std::shared_ptr<engine::Template> templ;
    std::string name;
    engine::Ref<engine::GameObject> parent;
    int index = 0;
};

// A new empty scene object per member, carrying a new T.
template <class T>
class ComponentFactory : public IFactory<T> {
public:
    ComponentFactory() = default;
    explicit ComponentFactory(std::string baseName) : name(std::move(baseName)) {}

    T* Create() override {
        auto* object = engine::GameObject::Create(name + std::to_string(index));
        ++index;
        return object->AddComponent<T>();
    }

private:
    std::string name = "GameObject";
    int index = 0;
};

// Reuses resettable objects: a fixed number made up front, more made on demand, none ever dropped.
// Members that are scene components belong to their scene; the pool only hands them out.
template <class T>
class Pool {
public:
    explicit Pool(std::unique_ptr<IFactory<T>> maker, int poolSize = 5) : factory(std::move(maker)) {
        for (int i = 0; i < poolSize; ++i) Create();
    }

    // The first free member in creation order, or a new one; still in its reset state. Members that
    // were scene components of a scene since unloaded are gone and are dropped here.
    T* Allocate() {
        DropDestroyed();
        for (T* member : members) {
            if (member && !unavailable.contains(member)) {
                unavailable.insert(member);
                return member;
            }
        }
        T* made = Create();
        if (made) unavailable.insert(made);
        return made;
    }

    // Does not check that the member is one of ours or was handed out.
    void Release(T* member) {
        if (!member || !Alive(member)) return;
        member->Reset();
        unavailable.erase(member);
    }

    auto begin() const { return members.begin(); }
    auto end() const { return members.end(); }

    std::vector<T*> members;
    std::set<T*> unavailable;

private:
    T* Create() {
        T* item = factory->Create();
        if (!item) return nullptr;
        item->Reset();
        members.push_back(item);
        if constexpr (std::is_base_of_v<engine::Object, T>) lives.emplace_back(item);
        return item;
    }

    bool Alive(T* member) const {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i] == member) return lives[i].Get() != nullptr;
            return true;
        } else {
            return true;
        }
    }

    void DropDestroyed() {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            for (std::size_t i = members.size(); i-- > 0;) {
                if (lives[i].Get()) continue;
                unavailable.erase(members[i]);
                members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
                lives.erase(lives.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    // Scene components only: whether each member still exists.
    std::conditional_t<std::is_base_of_v<engine::Object, T>, std::vector<engine::Ref<T>>, bool> lives{};

    std::unique_ptr<IFactory<T>> factory;
};

}  // namespace Pool
