/*
 * Describes the resource components to the type registry under string names, with their base,
 * fields and operations, and registers the reset of the generators' static listener list. The
 * strings are separate from the C++ names, so renaming a member does not change the name it is
 * registered under. Members reach the registry only if they are listed; run-time state such as an
 * item's collected flag is left out.
 */
#include "resource/ResourceTypes.h"

#include "core/StaticReset.h"
#include "idle/SetTimer.h"
#include "merge/MergeItemInfo.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "player/AttackableComponent.h"
#include "reflect/ClassBuilder.h"
#include "reflect/TypeRegistry.h"
#include "render/ParticleSystem.h"
#include "resource/GeneratorDepletedLook.h"
#include "resource/ResourceGenerator.h"
#include "resource/ResourceGeneratorVisual.h"
#include "resource/ResourceItem.h"
#include "resource/ResourceItemConverter.h"
#include "resource/ResourceItemProximityColliderControl.h"
#include "resource/ResourceItemSpawnBrake.h"
#include "resource/ResourceItemSpawnManager.h"
#include "resource/ResourceItemTrail.h"

void RegisterResourceTypes(engine::TypeRegistry& registry) {
    using namespace Resource;
    // HealthDepletedAction is static and belongs to no single generator, so destroying generators
    // does not empty it; it needs this reset.
    engine::StaticResets::Register("Resource::ResourceGenerator", &ResourceGenerator::Reset);
    // Each operation invokes one of the hooks. ResourceGenerator invokes the hooks directly,
    // without going through these operations.
    registry.Class<ResourceGeneratorVisual>("ResourceGeneratorVisual")
        .Base<engine::Behaviour>()
        .Field("spawnedEvent", &ResourceGeneratorVisual::spawnedEvent)
        .Field("damageEvent", &ResourceGeneratorVisual::damageEvent)
        .Field("depletedEvent", &ResourceGeneratorVisual::depletedEvent)
        .Operation("OnSpawned", &ResourceGeneratorVisual::OnSpawned)
        .Operation("OnDamage", &ResourceGeneratorVisual::OnDamage)
        .Operation("OnResourceItemDepleted", &ResourceGeneratorVisual::OnResourceItemDepleted);
    // The base is AttackableComponent, matching the class's own inheritance. Maximum health, tool
    // and yield are not fields here because they are looked up by generatorType. Changing that
    // field does not rebuild the look by itself; RefreshVisual does.
    registry.Class<ResourceGenerator>("ResourceGenerator")
        .Base<AttackableComponent>()
        .Field("generatorType", &ResourceGenerator::generatorType)
        .Field("resourceGeneratorVisual", &ResourceGenerator::resourceGeneratorVisual)
        .Field("safeSpawnMarker", &ResourceGenerator::safeSpawnMarker)
        .Operation("RefreshVisual", &ResourceGenerator::RefreshVisual);
    // Deplete is listed although OnStart already connects it to the generator's event. A
    // shrinkSeconds of zero skips the shrink and hides the look at once.
    registry.Class<GeneratorDepletedLook>("GeneratorDepletedLook")
        .Base<engine::Behaviour>()
        .Field("generator", &GeneratorDepletedLook::generator)
        .Field("leftover", &GeneratorDepletedLook::leftover)
        .Field("shrinkSeconds", &GeneratorDepletedLook::shrinkSeconds)
        .Operation("Deplete", &GeneratorDepletedLook::Deplete);
    // The start values are registered but the current type and level are not; SetItem changes
    // those. onCollect is a CallbackList rather than a Hook and is not listed either; the trail
    // and the spawn manager add their listeners in code.
    registry.Class<ResourceItem>("ResourceItem")
        .Base<engine::Behaviour>()
        .Field("startItemType", &ResourceItem::startItemType)
        .Field("startItemLevel", &ResourceItem::startItemLevel)
        .Field("rendererParent", &ResourceItem::rendererParent)
        .Field("collider", &ResourceItem::collider)
        .Field("physicsBody", &ResourceItem::physicsBody)
        .Field("spawnedEvent", &ResourceItem::spawnedEvent)
        .Operation("OnSpawn", &ResourceItem::OnSpawn)
        .Operation("OnCollect", &ResourceItem::OnCollect)
        .Operation("DisableCollision", &ResourceItem::DisableCollision)
        .Operation("DestroyItem", &ResourceItem::DestroyItem)
        .Operation("RefreshRendererObject", &ResourceItem::RefreshRendererObject);
    // OnResourceItemCollected passes a ResourceItem pointer, the same argument that ConvertItem
    // and SetupAnimation take.
    registry.Class<ResourceItemSpawnManager>("ResourceItemSpawnManager")
        .Base<engine::Behaviour>()
        .Field("resourceItemTemplate", &ResourceItemSpawnManager::resourceItemTemplate)
        .Field("spawnParent", &ResourceItemSpawnManager::spawnParent)
        .Field("spawnExplosionPower", &ResourceItemSpawnManager::spawnExplosionPower)
        .Field("spawnExplosionUpwardLift", &ResourceItemSpawnManager::spawnExplosionUpwardLift)
        .Field("torqueStrength", &ResourceItemSpawnManager::torqueStrength)
        .Field("OnResourceItemCollected", &ResourceItemSpawnManager::OnResourceItemCollected);
    // waitingToApplyBrakes is public yet not listed; OnSpawn and Disable set it.
    registry.Class<ResourceItemSpawnBrake>("ResourceItemSpawnBrake")
        .Base<engine::Behaviour>()
        .Field("floorLayer", &ResourceItemSpawnBrake::floorLayer)
        .Field("physicsBody", &ResourceItemSpawnBrake::physicsBody)
        .Operation("OnSpawn", &ResourceItemSpawnBrake::OnSpawn)
        .Operation("Disable", &ResourceItemSpawnBrake::Disable);
    // Both operations take no arguments, which fits a hook such as ResourceItem::spawnedEvent.
    registry.Class<ResourceItemProximityColliderControl>("ResourceItemProximityColliderControl")
        .Base<engine::Behaviour>()
        .Field("triggerCollider", &ResourceItemProximityColliderControl::triggerCollider)
        .Field("triggerEnableTimer", &ResourceItemProximityColliderControl::triggerEnableTimer)
        .Operation("OnSpawn", &ResourceItemProximityColliderControl::OnSpawn)
        .Operation("Disable", &ResourceItemProximityColliderControl::Disable);
    // No operation is needed, as the trail starts from the listener that OnCreate adds. The item
    // must be set by then, because OnCreate returns without listening when it is null.
    registry.Class<ResourceItemTrail>("ResourceItemTrail")
        .Base<engine::Behaviour>()
        .Field("item", &ResourceItemTrail::item)
        .Field("trail", &ResourceItemTrail::trail);
    registry.Class<ResourceItemConverter>("ResourceItemConverter")
        .Base<engine::Behaviour>()
        .Field("onConverted", &ResourceItemConverter::onConverted)
        .Operation("ConvertItem", &ResourceItemConverter::ConvertItem);
    // A speed of 2 makes a flight last half a second. SetSceneAnchor has to come before
    // SetupAnimation unless the field is already set, since without an anchor no flight starts.
    registry.Class<AnimateResourceItemToTransform>("AnimateResourceItemToTransform")
        .Base<engine::Behaviour>()
        .Field("sceneAnchor", &AnimateResourceItemToTransform::sceneAnchor)
        .Field("speed", &AnimateResourceItemToTransform::speed)
        .Field("heightOffset", &AnimateResourceItemToTransform::heightOffset)
        .Field("onComplete", &AnimateResourceItemToTransform::onComplete)
        .Operation("SetSceneAnchor", &AnimateResourceItemToTransform::SetSceneAnchor)
        .Operation("SetupAnimation", &AnimateResourceItemToTransform::SetupAnimation);
}
