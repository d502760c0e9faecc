#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace Resource {

class ResourceItem;

// Leaves a trail behind an item from the moment it is collected, for its flight to the board.
class ResourceItemTrail : public engine::Behaviour {
public:
    engine::Ref<ResourceItem> item;
    engine::Ref<engine::ParticleSystem> trail;

protected:
    void OnCreate() override;
};

}  // namespace Resource
