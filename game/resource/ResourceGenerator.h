#pragma once

#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "game/data/GameEnums.h"
#include "game/player/AttackableComponent.h"

namespace engine {
class Collider;
}

namespace Resource {

class ResourceGeneratorVisual;
class ResourceYield;

// A harvestable thing on the island; its look, health, tool and yield come from its kind's data row.
class ResourceGenerator : public AttackableComponent {
public:
    ResourceGeneratorType generatorType = ResourceGeneratorType::Undefined;
    engine::Ref<ResourceGeneratorVisual> resourceGeneratorVisual;
    engine::Ref<engine::GameObject> safeSpawnMarker;

    // Told when any generator is depleted, before its visual's and its own depletion hooks.
    static inline engine::CallbackList<ResourceGenerator*> HealthDepletedAction;

    ResourceGeneratorType GeneratorType() const { return generatorType; }
    const std::vector<ResourceYield>& ItemYields() const;
    engine::GameObject* SafeSpawnMarker() const { return safeSpawnMarker.Get(); }
    void RefreshVisual();

    ToolType RequiredAttackTool() const override;
    int MaxHealth() const override;

    static bool TryGetResourceFromCollider(engine::Collider* collider, ResourceGenerator*& generator);
    static void Reset();

protected:
    void OnStart() override;
    void OnLoseHealth(int amount) override;
    void OnHealthDepleted() override;
    engine::Bounds GetBounds() const override;
};

}  // namespace Resource
