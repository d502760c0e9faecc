#include "resource/ResourceTypes.h"

#include "core/StaticReset.h"
#include "player/AttackableComponent.h"
#include "reflect/ClassBuilder.h"
#include "reflect/TypeRegistry.h"
#include "resource/ResourceGenerator.h"
#include "resource/ResourceGeneratorVisual.h"

void RegisterResourceTypes(engine::TypeRegistry& registry) {
    using namespace Resource;
    engine::StaticResets::Register("Resource::ResourceGenerator", &ResourceGenerator::Reset);
    registry.Class<ResourceGeneratorVisual>("ResourceGeneratorVisual")
        .Base<engine::Behaviour>()
        .Field("spawnedEvent", &ResourceGeneratorVisual::spawnedEvent)
        .Field("damageEvent", &ResourceGeneratorVisual::damageEvent)
        .Field("depletedEvent", &ResourceGeneratorVisual::depletedEvent)
        .Operation("OnSpawned", &ResourceGeneratorVisual::OnSpawned)
        .Operation("OnDamage", &ResourceGeneratorVisual::OnDamage)
        .Operation("OnResourceItemDepleted", &ResourceGeneratorVisual::OnResourceItemDepleted);
    registry.Class<ResourceGenerator>("ResourceGenerator")
        .Base<AttackableComponent>()
        .Field("generatorType", &ResourceGenerator::generatorType)
        .Field("resourceGeneratorVisual", &ResourceGenerator::resourceGeneratorVisual)
        .Field("safeSpawnMarker", &ResourceGenerator::safeSpawnMarker)
        .Operation("RefreshVisual", &ResourceGenerator::RefreshVisual);
}
