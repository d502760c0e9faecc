#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/SingleLayer.h"

namespace engine {
class Rigidbody;
}

namespace Resource {

// Slows a burst item once it lands on the floor, at least 0.2 s after it was spawned.
class ResourceItemSpawnBrake : public engine::Behaviour {
public:
    bool waitingToApplyBrakes = false;
    Zelk::General::SingleLayer floorLayer;
    engine::Ref<engine::Rigidbody> physicsBody;

    void OnSpawn();
    void Disable() { waitingToApplyBrakes = false; }

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    float spawnTime = 0.0f;  // game seconds
};

}  // namespace Resource
