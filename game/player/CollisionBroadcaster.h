#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"
#include "engine/reflect/Layers.h"

namespace engine {
class Collider;
class Collision;
}  // namespace engine

// Forwards its object's contacts, filtered by the other side's layer, to hooks and callback lists.
class CollisionBroadcaster : public engine::Behaviour {
public:
    engine::LayerMask layerMask = engine::LayerMask::Everything();
    engine::Hook<engine::GameObject*> collisionEnterEvent;
    engine::CallbackList<const engine::Collision&> collisionEnterAction;
    engine::Hook<engine::GameObject*> collisionExitEvent;
    engine::CallbackList<const engine::Collision&> collisionExitAction;
    engine::Hook<engine::Collider*> triggerEnterEvent;
    engine::CallbackList<engine::Collider*> triggerEnterAction;
    engine::Hook<engine::Collider*> triggerExitEvent;
    engine::CallbackList<engine::Collider*> triggerExitAction;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool Passes(const engine::GameObject* other) const;
};

// Told once, the first time anything enters its trigger; then it removes its own object.
class TriggerVolume : public engine::Behaviour {
public:
    engine::Hook<> onTriggerEvent;

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool told = false;
};
