/*
 * Resolves the hit's collider reference afresh on each call, so a collider that is gone gives
 * null, not a dangling pointer.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject* RaycastHit::GetGameObject() const {
    Collider* target = collider.Get();
    return target ? &target->GetGameObject() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    Collider* target = collider.Get();
    return target ? &target->GetTransform() : nullptr;
}

}  // namespace engine
