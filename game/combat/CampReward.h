#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/ResourceYield.h"

namespace Resource {
class ResourceItemSpawnManager;
}

// What a cleared camp leaves: resource items burst at its drop point for the player to collect, the
// way a spent generator's do. The manager's all-cleared hook calls Drop.
class CampReward : public engine::Behaviour {
public:
    engine::Ref<Resource::ResourceItemSpawnManager> spawnManager;
    engine::Ref<engine::GameObject> dropPoint;  // its own object when unset
    std::vector<Resource::ResourceYield> yields;

    void Drop();
    int Drops() const { return drops; }

private:
    int drops = 0;
};
