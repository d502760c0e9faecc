#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Layers.h"

namespace engine {
class Rigidbody;
}

// A fast physics object hurts the damageable actor it hits: the damage is its own squared speed times
// velocityMultiplier, so a slow touch does nothing worth counting.
class DamageOnCollision : public engine::Behaviour {
public:
    float velocityMultiplier = 1.0f;  // health per (metre per second) squared
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::LayerMask damageLayerMask = engine::LayerMask::Everything();

    static constexpr const char* DamageableTag = "Damageable";

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
