#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}
namespace Zelk::General {
class SetTimer;
}

namespace Resource {

// Keeps an item's proximity trigger off for a moment after it spawns, so the burst flies clear of the
// player before it can be collected.
class ResourceItemProximityColliderControl : public engine::Behaviour {
public:
    engine::Ref<engine::Collider> triggerCollider;
    engine::Ref<Zelk::General::SetTimer> triggerEnableTimer;

    void OnSpawn();
    void Disable();

protected:
    void OnStart() override;
};

}  // namespace Resource
