#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class Collision;
class GameObject;
class Transform;

namespace detail {
struct ContactCalls;
}

// Something attached to a scene object. The engine calls its lifecycle in this order:
//   OnCreate      once, when its object is first active in the hierarchy (synchronously inside the
//                 instantiate or add-component call that made it so)
//   OnEnable      each time it becomes enabled with its object active
//   OnStart       once, before its first frame call, never inside the call that created it
//   OnFixedUpdate each fixed step (0.02 s of scaled time by default)
//   OnUpdate      every frame, then frame routines resume
//   OnLateUpdate  after every frame
//   OnDisable     when disabled, deactivated or about to be destroyed
//   OnDestroy     when destroyed (end of the frame), if OnCreate ran
// OnFocus, OnPause and OnQuit reach every active and enabled component before the frame's updates.
// Contacts come after each fixed step's simulation, to the components of both colliders' objects and
// of their bodies' objects: OnCollisionEnter/Stay/Exit with the other side's record, and
// OnTriggerEnter/Stay/Exit with the other collider.
// An exception escaping any of these is logged with the object's name and the call; the frame goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    std::string DisplayName() const override;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Frame routines belong to this component: disabling it does not stop them; deactivating or
    // destroying its object does. The routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lifecycle state, for the engine and for tests.
    bool HasCreated() const { return created; }
    bool HasStarted() const { return started; }
    bool IsPendingDestroy() const { return pendingDestroy; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnFocus(bool /*hasFocus*/) {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

private:
    friend struct detail::ContactCalls;
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;

    GameObject* owner = nullptr;
    std::size_t updateSlot = static_cast<std::size_t>(-1);  // place in the engine's update list
    bool enabled = true;
    bool created = false;
    bool enableNotified = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued = false;
    bool started = false;
    bool pendingDestroy = false;
    bool destroyNotified = false;
};

// The base of game behaviours: components whose work is in their lifecycle calls.
class Behaviour : public Component {};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
