/*
 * Keeps a fixed set of clones and lends them out by switching them on and off. InitializePool
 * makes the clones and subscribes to each member's lifespan-end list, GetFirstAvailableObject
 * activates a free one, and OnObjectLifespanEnd sends a finished one back through ReturnToPool.
 * There is no separate in-use list, so activating or deactivating a member from outside also
 * changes whether the pool sees it as free.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/reflect/Hook.h"
#include "game/pool/IPoolObject.h"

namespace Zelk::General {

// A pool of template clones made once when the pool is created; it never grows. A clone is in use
// exactly while it is active in the hierarchy.
class ObjectPool : public engine::Behaviour {
public:
    virtual void InitializePool() = 0;
    virtual void Reset() = 0;

protected:
    void OnCreate() override { InitializePool(); }
};

template <class T>
class ObjectPoolGeneric : public ObjectPool {
public:
    int totalObjectsToPool = 5;
    engine::Ref<engine::GameObject> poolParent;
    std::vector<engine::Ref<T>> pooledObjects;
    engine::CallbackList<T*> ObjectReturnedToPoolAction;
    engine::Hook<engine::Ref<T>> objectEndLifespanEvent;

    virtual std::shared_ptr<engine::Template> ObjectOriginal() const = 0;

    void InitializePool() override {
        if (hasInitialized) return;
        // Slots are sized first and filled by index, so a failed clone or one without a T leaves a
        // null slot that the other methods pass over. A negative total gives no slots, and the
        // loop below does not run.
        pooledObjects.assign(static_cast<std::size_t>(std::max(0, totalObjectsToPool)), nullptr);
        auto original = ObjectOriginal();
        for (int i = 0; i < totalObjectsToPool; ++i) {
            if (!original) break;
            engine::GameObject* clone = engine::Instantiate(*original, nullptr);
            if (!clone) continue;
            clone->SetName(clone->Name() + std::to_string(i));
            T* member = clone->GetComponent<T>();
            if (member) {
                member->LifespanEndAction().Add(this,
                                                [this](IPoolObject* ended) { OnObjectLifespanEnd(ended); });
                pooledObjects[static_cast<std::size_t>(i)] = member;
            }
            if (auto* parent = poolParent.Get())
                clone->GetTransform().SetParent(&parent->GetTransform(), false);
            // Inactive is what marks a clone as free; left active, it would count as in use from
            // the start.
            clone->SetActive(false);
        }
        PoolInitialisedAction.Invoke();
        OnInitialize();
        // The clones were switched off above, so this serves mainly to run OnReset once before the
        // pool reports itself initialised.
        Reset();
        hasInitialized = true;
    }

    void Reset() override {
        OnReset();
        for (auto& ref : pooledObjects) {
            T* member = ref.Get();
            if (!member || !member->GetGameObject().ActiveInHierarchy()) continue;
            ReturnToPool(*member);
            member->OnReturnToPool();
        }
    }

    // The first clone not active in the hierarchy, activated; none when all are in use.
    T* GetFirstAvailableObject() {
        for (auto& ref : pooledObjects) {
            T* member = ref.Get();
            // The pool parent must itself be active: under an inactive one, a member already
            // handed out still reads as inactive and would be handed out again.
            if (!member || member->GetGameObject().ActiveInHierarchy()) continue;
            member->GetGameObject().SetActive(true);
            return member;
        }
        return nullptr;
    }

    // Null slots are not counted: five slots with one null and two members in use give 2.
    int GetAvailableObjectsRemaining() const {
        int count = 0;
        for (const auto& ref : pooledObjects)
            if (T* member = ref.Get(); member && !member->GetGameObject().ActiveInHierarchy()) ++count;
        return count;
    }
    // The configured number, which can be higher than the number of clones that were really made.
    int TotalPooledObjects() const { return totalObjectsToPool; }
    const std::vector<engine::Ref<T>>& AllPooledObjects() const { return pooledObjects; }
    bool HasInitialized() const { return hasInitialized; }

protected:
    engine::CallbackList<> PoolInitialisedAction;
    virtual void OnInitialize() {}
    virtual void OnReset() {}

private:
    // Deactivation comes last, so under an active parent a listener of the returned action that
    // asks the pool for an object is not given this same one.
    void ReturnToPool(T& member) {
        if (auto* parent = poolParent.Get()) member.GetTransform().SetParent(&parent->GetTransform(), false);
        member.OnReturnToPool();
        ObjectReturnedToPoolAction.Invoke(&member);
        member.GetGameObject().SetActive(false);
    }

    void OnObjectLifespanEnd(IPoolObject* ended) {
        T* typed = dynamic_cast<T*>(ended);
        // Listeners are told before the return, while the member is still where its lifespan ended
        // and not yet moved back under the pool parent.
        objectEndLifespanEvent.Invoke(engine::Ref<T>(typed));
        for (auto& ref : pooledObjects) {
            if (ref.Get() == typed && typed) {
                ReturnToPool(*typed);
                return;
            }
        }
    }

    bool hasInitialized = false;
};

}  // namespace Zelk::General
