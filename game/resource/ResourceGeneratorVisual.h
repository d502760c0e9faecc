#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"

namespace Resource {

// The root of a generator's look; the hooks carry its effects.
class ResourceGeneratorVisual : public engine::Behaviour {
public:
    engine::Hook<> spawnedEvent;
    engine::Hook<> damageEvent;
    engine::Hook<> depletedEvent;

    void OnSpawned() { spawnedEvent.Invoke(); }
    void OnDamage() { damageEvent.Invoke(); }
    void OnResourceItemDepleted() { depletedEvent.Invoke(); }
    // The world box of every active renderer below the look.
    engine::Bounds CalculateBounds() const;
};

}  // namespace Resource
