#include "game/combat/DamageOnCollision.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/DamageableActor.h"

void DamageOnCollision::OnCollisionEnter(const engine::Collision& collision) {
    auto* other = collision.gameObject.Get();
    if (!other || !other->CompareTag(DamageableTag) || !damageLayerMask.Contains(other->Layer())) return;
    auto* body = rigidbody.Get();
    const glm::vec3 velocity = body ? body->Velocity() : glm::vec3(0.0f);
    const int damage = static_cast<int>(glm::dot(velocity, velocity) * velocityMultiplier);
    // Only an actor on the struck collider's own object: a limb's parent is not hurt through it.
    if (auto* actor = other->GetComponent<Combat::DamageableActor>()) actor->IncrementHealth(-damage);
}
