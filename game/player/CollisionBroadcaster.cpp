/*
 * Passes physics contacts on to listeners. Each broadcaster handler checks the other object's
 * layer, then invokes the hook and after it the callback list; for collisions the hook gets just
 * the other object, while the list gets the whole collision. TriggerVolume applies no layer filter
 * and fires a single time.
 */
#include "game/player/CollisionBroadcaster.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

bool CollisionBroadcaster::Passes(const engine::GameObject* other) const {
    // A collision whose other object is gone yields null and is dropped.
    return other && layerMask.Contains(other->Layer());
}

void CollisionBroadcaster::OnCollisionEnter(const engine::Collision& collision) {
    if (!Passes(collision.gameObject.Get())) return;
    collisionEnterEvent.Invoke(collision.gameObject.Get());
    if (!collisionEnterAction.Empty()) collisionEnterAction.Invoke(collision);
}

void CollisionBroadcaster::OnCollisionExit(const engine::Collision& collision) {
    if (!Passes(collision.gameObject.Get())) return;
    collisionExitEvent.Invoke(collision.gameObject.Get());
    if (!collisionExitAction.Empty()) collisionExitAction.Invoke(collision);
}

void CollisionBroadcaster::OnTriggerEnter(engine::Collider& other) {
    if (!Passes(&other.GetGameObject())) return;
    triggerEnterEvent.Invoke(&other);
    if (!triggerEnterAction.Empty()) triggerEnterAction.Invoke(&other);
}

void CollisionBroadcaster::OnTriggerExit(engine::Collider& other) {
    if (!Passes(&other.GetGameObject())) return;
    triggerExitEvent.Invoke(&other);
    if (!triggerExitAction.Empty()) triggerExitAction.Invoke(&other);
}

void TriggerVolume::OnTriggerEnter(engine::Collider& /*other*/) {
    if (told) return;
    // Set before the hook runs, so a contact arriving during the call or before the object is
    // removed is not told again.
    told = true;
    onTriggerEvent.Invoke();
    engine::Destroy(&GetGameObject());
}
