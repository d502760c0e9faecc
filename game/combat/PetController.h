#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

// A small creature that follows its target over the navigation mesh; its agent's stopping distance
// keeps it from treading on the target's heels.
class PetController : public engine::Behaviour {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Animator> animator;
    float pathRefreshFrequency = 0.3f;  // seconds between new destinations

protected:
    void OnUpdate() override;

private:
    static const int SpeedId;
    float lastPathRefreshTime = 0.0f;  // game seconds
};
