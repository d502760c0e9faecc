/*
 * Describes the resource classes to the engine's type registry, so that their fields and
 * operations can be reached by name. Each chain gives a class, its base and the members on offer.
 * The strings are separate from the C++ identifiers: renaming a member leaves its registered name
 * as it was, while changing a string breaks whatever refers to the old one. ResourceGenerator is
 * registered ahead of RegrowingGenerator, which names it as its base.
 */
#include "game/resource/ResourceTypes.h"

#include "engine/core/StaticReset.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "game/idle/SetTimer.h"
#include "game/merge/MergeItemInfo.h"
#include "game/player/AttackableComponent.h"
#include "game/resource/GeneratorDepletedLook.h"
#include "game/resource/GeneratorHealthDisplay.h"
#include "game/resource/PlayerCollectResourceItem.h"
#include "game/resource/RegrowingGenerator.h"
#include "game/resource/ResourceGenerator.h"
#include "game/resource/ResourceGeneratorVisual.h"
#include "game/resource/ResourceItem.h"
#include "game/resource/ResourceItemConverter.h"
#include "game/resource/ResourceItemProximityColliderControl.h"
#include "game/resource/ResourceItemSpawnBrake.h"
#include "game/resource/ResourceItemSpawnManager.h"
#include "game/resource/ResourceItemTrail.h"

void RegisterResourceTypes(engine::TypeRegistry& registry) {
    using namespace Resource;
    // ResourceGenerator holds static state, such as the HealthDepletedAction that spawn managers
    // listen to, which belongs to no single scene; its Reset is listed here under the qualified
    // name.
    engine::StaticResets::Register("Resource::ResourceGenerator", &ResourceGenerator::Reset);
    registry.Class<ResourceGeneratorVisual>("ResourceGeneratorVisual")
        .Base<engine::Behaviour>()
        .Field("spawnedEvent", &ResourceGeneratorVisual::spawnedEvent)
        .Field("damageEvent", &ResourceGeneratorVisual::damageEvent)
        .Field("depletedEvent", &ResourceGeneratorVisual::depletedEvent)
        .Operation("OnSpawned", &ResourceGeneratorVisual::OnSpawned)
        .Operation("OnDamage", &ResourceGeneratorVisual::OnDamage)
        .Operation("OnResourceItemDepleted", &ResourceGeneratorVisual::OnResourceItemDepleted);
    // A generator that a spawn manager serves needs a spawn marker, since Burst throws when
    // SafeSpawnMarker gives none.
    registry.Class<ResourceGenerator>("ResourceGenerator")
        .Base<AttackableComponent>()
        .Field("generatorType", &ResourceGenerator::generatorType)
        .Field("resourceGeneratorVisual", &ResourceGenerator::resourceGeneratorVisual)
        .Field("safeSpawnMarker", &ResourceGenerator::safeSpawnMarker)
        .Operation("RefreshVisual", &ResourceGenerator::RefreshVisual);
    // Lists its own four fields only; generatorType, the visual and the spawn marker belong to its
    // base.
    registry.Class<RegrowingGenerator>("RegrowingGenerator")
        .Base<ResourceGenerator>()
        .Field("regrowKey", &RegrowingGenerator::regrowKey)
        .Field("regrowSeconds", &RegrowingGenerator::regrowSeconds)
        .Field("startedSpentEvent", &RegrowingGenerator::startedSpentEvent)
        .Field("regrownEvent", &RegrowingGenerator::regrownEvent);
    registry.Class<GeneratorDepletedLook>("GeneratorDepletedLook")
        .Base<engine::Behaviour>()
        .Field("generator", &GeneratorDepletedLook::generator)
        .Field("leftover", &GeneratorDepletedLook::leftover)
        .Field("hideWhenSpent", &GeneratorDepletedLook::hideWhenSpent)
        .Field("shrinkSeconds", &GeneratorDepletedLook::shrinkSeconds)
        .Field("growSeconds", &GeneratorDepletedLook::growSeconds)
        .Operation("Deplete", &GeneratorDepletedLook::Deplete)
        .Operation("ShowSpent", &GeneratorDepletedLook::ShowSpent)
        .Operation("Regrow", &GeneratorDepletedLook::Regrow);
    registry.Class<GeneratorHealthDisplay>("GeneratorHealthDisplay")
        .Base<engine::Behaviour>()
        .Field("generator", &GeneratorHealthDisplay::generator)
        .Field("height", &GeneratorHealthDisplay::height)
        .Field("showDistance", &GeneratorHealthDisplay::showDistance)
        .Field("pipSize", &GeneratorHealthDisplay::pipSize)
        .Field("flashSeconds", &GeneratorHealthDisplay::flashSeconds);
    // onCollect has no entry: the spawn manager and the trail add their listeners to it in code.
    // OnSpawn is called directly by the spawn manager as well as offered here by name.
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
    // A manager without resourceItemTemplate ignores every burst, so that field must be set for
    // items to appear; spawnParent may stay empty, and the items are then created with no parent.
    // The subscription token is run-time state and has no entry.
    registry.Class<ResourceItemSpawnManager>("ResourceItemSpawnManager")
        .Base<engine::Behaviour>()
        .Field("resourceItemTemplate", &ResourceItemSpawnManager::resourceItemTemplate)
        .Field("spawnParent", &ResourceItemSpawnManager::spawnParent)
        .Field("spawnExplosionPower", &ResourceItemSpawnManager::spawnExplosionPower)
        .Field("spawnExplosionUpwardLift", &ResourceItemSpawnManager::spawnExplosionUpwardLift)
        .Field("torqueStrength", &ResourceItemSpawnManager::torqueStrength)
        .Field("OnResourceItemCollected", &ResourceItemSpawnManager::OnResourceItemCollected);
    // OnSpawn has to be invoked for the brake to work, as waitingToApplyBrakes starts false and
    // nothing else in the class sets it; Disable clears it again.
    registry.Class<ResourceItemSpawnBrake>("ResourceItemSpawnBrake")
        .Base<engine::Behaviour>()
        .Field("floorLayer", &ResourceItemSpawnBrake::floorLayer)
        .Field("physicsBody", &ResourceItemSpawnBrake::physicsBody)
        .Operation("OnSpawn", &ResourceItemSpawnBrake::OnSpawn)
        .Operation("Disable", &ResourceItemSpawnBrake::Disable);
    // Both references matter: with no triggerEnableTimer, OnSpawn turns the trigger off and
    // nothing in the class turns it on again.
    registry.Class<ResourceItemProximityColliderControl>("ResourceItemProximityColliderControl")
        .Base<engine::Behaviour>()
        .Field("triggerCollider", &ResourceItemProximityColliderControl::triggerCollider)
        .Field("triggerEnableTimer", &ResourceItemProximityColliderControl::triggerEnableTimer)
        .Operation("OnSpawn", &ResourceItemProximityColliderControl::OnSpawn)
        .Operation("Disable", &ResourceItemProximityColliderControl::Disable);
    // item is read once, in OnCreate, so it must be set by then; trail is looked up at each
    // collection.
    registry.Class<ResourceItemTrail>("ResourceItemTrail")
        .Base<engine::Behaviour>()
        .Field("item", &ResourceItemTrail::item)
        .Field("trail", &ResourceItemTrail::trail);
    // ConvertItem takes a ResourceItem pointer, the same argument that the spawn manager's
    // OnResourceItemCollected passes, while listeners of onConverted receive a shared
    // MergeItemInfo.
    registry.Class<ResourceItemConverter>("ResourceItemConverter")
        .Base<engine::Behaviour>()
        .Field("onConverted", &ResourceItemConverter::onConverted)
        .Operation("ConvertItem", &ResourceItemConverter::ConvertItem);
    // The anchor can be given as a field or later through SetSceneAnchor, which replaces it.
    // onComplete passes no argument, so a listener is not told which item arrived.
    registry.Class<AnimateResourceItemToTransform>("AnimateResourceItemToTransform")
        .Base<engine::Behaviour>()
        .Field("sceneAnchor", &AnimateResourceItemToTransform::sceneAnchor)
        .Field("speed", &AnimateResourceItemToTransform::speed)
        .Field("heightOffset", &AnimateResourceItemToTransform::heightOffset)
        .Field("onComplete", &AnimateResourceItemToTransform::onComplete)
        .Operation("SetSceneAnchor", &AnimateResourceItemToTransform::SetSceneAnchor)
        .Operation("SetupAnimation", &AnimateResourceItemToTransform::SetupAnimation);
    // The registered name leaves out the Player namespace, as the ones above leave out Resource.
    registry.Class<Player::PlayerCollectResourceItem>("PlayerCollectResourceItem")
        .Base<engine::Behaviour>()
        .Field("resourceItemLayer", &Player::PlayerCollectResourceItem::resourceItemLayer)
        .Field("collectItemEvent", &Player::PlayerCollectResourceItem::collectItemEvent)
        .Operation("OnPlayerTriggerEnter", &Player::PlayerCollectResourceItem::OnPlayerTriggerEnter);
}
