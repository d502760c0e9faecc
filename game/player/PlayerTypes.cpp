/*
 * Describes the player's component classes to the type registry, entering them under string names
 * with their base, fields and operations. RegisterPlayerTypes is the way in: it registers two
 * static resets and then runs three group functions, the second of which also calls the separate
 * functions for actions and transitions. The order of the groups puts the attack bases ahead of
 * the player classes derived from them. The strings are independent of the C++ identifiers, so
 * renaming a member leaves its registered name unchanged until the literal is edited too.
 */
#include "game/player/PlayerTypes.h"

#include "engine/core/StaticReset.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/player/AttackDamageCalculator.h"
#include "game/player/AttackableComponent.h"
#include "game/player/CharacterMotor.h"
#include "game/player/CollisionBroadcaster.h"
#include "game/player/DamageNumbers.h"
#include "game/player/DamageableActor.h"
#include "game/player/FoundToolsKeeper.h"
#include "game/player/GroundFollower.h"
#include "game/player/HeadingController.h"
#include "game/player/PlayerActionController.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerToolsController.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/player/StrikeApproach.h"
#include "game/player/ToolDisplay.h"
#include "game/player/ToolHandPresenter.h"
#include "game/player/ToolPhysical.h"
#include "game/player/ToolPickup.h"
#include "game/player/ToolRequirementDisplayManager.h"
#include "game/ui/BaseTransition.h"

namespace {

// What strikes and what is struck: targets, damage and the attack loops.
void RegisterAttackTypes(engine::TypeRegistry& registry) {
    // The health and required-tool operations are entered once, on this abstract base;
    // DamageableActor and PlayerController name their base and do not repeat them.
    registry.Class<AttackableComponent>("AttackableComponent")
        .Base<engine::Behaviour>()
        .Abstract()
        .Field("receivedDamageEvent", &AttackableComponent::receivedDamageEvent)
        .Field("depletedEvent", &AttackableComponent::depletedEvent)
        .Operation("SetHealth", &AttackableComponent::SetHealth)
        .Operation("IncrementHealth", &AttackableComponent::IncrementHealth)
        .Operation("ShowRequiredTool", &AttackableComponent::ShowRequiredTool)
        .Operation("HideRequiredTool", &AttackableComponent::HideRequiredTool);
    // A second abstract level between AttackableComponent and PlayerController. It lists just what
    // it adds: the base maximum health, the health bar anchor and the operation that sets the
    // maximum.
    registry.Class<Combat::DamageableActor>("DamageableActor")
        .Base<AttackableComponent>()
        .Abstract()
        .Field("baseMaxHealth", &Combat::DamageableActor::baseMaxHealth)
        .Field("healthBarAnchor", &Combat::DamageableActor::healthBarAnchor)
        .Operation("SetMaxHealth", &Combat::DamageableActor::SetMaxHealth);

    // The hooks and operations of attacking are registered on this shared base. CanAttack and the
    // area-of-influence callbacks have no entry; PlayerAttackController changes them by overriding
    // them in C++.
    registry.Class<AttackController>("AttackController")
        .Base<engine::Behaviour>()
        .Abstract()
        .Field("attackLayers", &AttackController::attackLayers)
        .Field("startAttackEvent", &AttackController::startAttackEvent)
        .Field("startAttackingWithToolEvent", &AttackController::startAttackingWithToolEvent)
        .Field("stopAttackEvent", &AttackController::stopAttackEvent)
        .Operation("OnDetectTriggerEnter", &AttackController::OnDetectTriggerEnter)
        .Operation("OnDetectTriggerExit", &AttackController::OnDetectTriggerExit)
        .Operation("PauseTargeting", &AttackController::PauseTargeting)
        .Operation("Refresh", &AttackController::Refresh)
        .Operation("OnAttackableComponentDestroyed", &AttackController::OnAttackableComponentDestroyed);
    // toolsInventory is the list that CanAttack searches. Left unset, it makes the player unable
    // to attack anything.
    registry.Class<Player::PlayerAttackController>("PlayerAttackController")
        .Base<AttackController>()
        .Field("toolsInventory", &Player::PlayerAttackController::toolsInventory);
    // Derives from Behaviour and not from AttackController, so the attack events registered above
    // are not part of it and its start and end of an attack are operations of its own.
    registry.Class<AttackDamageCalculator>("AttackDamageCalculator")
        .Base<engine::Behaviour>()
        .Field("toolsParent", &AttackDamageCalculator::toolsParent)
        .Field("destroyedAttackableComponentEvent",
               &AttackDamageCalculator::destroyedAttackableComponentEvent)
        .Operation("OnStartAttack", &AttackDamageCalculator::OnStartAttack)
        .Operation("OnEndAttack", &AttackDamageCalculator::OnEndAttack)
        .Operation("OnWeaponTriggerEnter", &AttackDamageCalculator::OnWeaponTriggerEnter);
}

// The tools a player owns, finds and keeps, and the triggers and contacts that hand them over.
void RegisterToolKeepingTypes(engine::TypeRegistry& registry) {
    // Tools is registered as a plain field, so values written through it bypass AddTool: neither
    // the duplicate check nor the hook runs for them.
    registry.Class<Player::PlayerToolsInventory>("PlayerToolsInventory")
        .Base<engine::Behaviour>()
        .Field("Tools", &Player::PlayerToolsInventory::Tools)
        .Field("addedToolToInventoryEvent", &Player::PlayerToolsInventory::addedToolToInventoryEvent)
        .Operation("AddTool", &Player::PlayerToolsInventory::AddTool)
        .Operation("DebugAddTool", &Player::PlayerToolsInventory::DebugAddTool);
    // Adds PlayerActionController and PlayerController at this point, ahead of the tools
    // controller that refers to the action controller.
    RegisterPlayerActionTypes(registry);
    RegisterAnimationTransitionTypes(registry);
    // Initialize has no entry, as the start timer and UseTool call it directly. The swing and
    // pending flags have none either; they begin at their in-class defaults, with nothing
    // equipped, swinging or waiting.
    registry.Class<Player::PlayerToolsController>("PlayerToolsController")
        .Base<engine::Behaviour>()
        .Field("playerToolsParent", &Player::PlayerToolsController::playerToolsParent)
        .Field("playerActionController", &Player::PlayerToolsController::playerActionController)
        .Field("equippedToolEvent", &Player::PlayerToolsController::equippedToolEvent)
        .Field("useToolEvent", &Player::PlayerToolsController::useToolEvent)
        .Field("singleToolUseCompleteEvent", &Player::PlayerToolsController::singleToolUseCompleteEvent)
        .Field("unequippedToolEvent", &Player::PlayerToolsController::unequippedToolEvent)
        .Operation("OnPlayerReceivedNewTool", &Player::PlayerToolsController::OnPlayerReceivedNewTool)
        .Operation("EquipLastReceivedTool", &Player::PlayerToolsController::EquipLastReceivedTool)
        .Operation("EquipTool", &Player::PlayerToolsController::EquipTool)
        .Operation("UnequipTool", &Player::PlayerToolsController::UnequipTool)
        .Operation("UseTool", &Player::PlayerToolsController::UseTool);
    // Collisions and triggers each have an enter and an exit event, so a listener can be bound to
    // one of the four without hearing the others.
    registry.Class<CollisionBroadcaster>("CollisionBroadcaster")
        .Base<engine::Behaviour>()
        .Field("layerMask", &CollisionBroadcaster::layerMask)
        .Field("collisionEnterEvent", &CollisionBroadcaster::collisionEnterEvent)
        .Field("collisionExitEvent", &CollisionBroadcaster::collisionExitEvent)
        .Field("triggerEnterEvent", &CollisionBroadcaster::triggerEnterEvent)
        .Field("triggerExitEvent", &CollisionBroadcaster::triggerExitEvent);
    // Unlike CollisionBroadcaster, this registers a single event and no layer mask.
    registry.Class<TriggerVolume>("TriggerVolume")
        .Base<engine::Behaviour>()
        .Field("onTriggerEvent", &TriggerVolume::onTriggerEvent);
    registry.Class<Player::ToolPickup>("ToolPickup")
        .Base<engine::Behaviour>()
        .Field("tool", &Player::ToolPickup::tool)
        .Field("playerLayer", &Player::ToolPickup::playerLayer)
        .Field("toolsInventory", &Player::ToolPickup::toolsInventory)
        .Field("pickedUpEvent", &Player::ToolPickup::pickedUpEvent);
    registry.Class<Player::FoundToolsKeeper>("FoundToolsKeeper")
        .Base<engine::Behaviour>()
        .Field("toolsInventory", &Player::FoundToolsKeeper::toolsInventory);
    // A static call that needs no keeper instance. It runs each time this function does, right
    // after the class is entered.
    Player::FoundToolsKeeper::DeclareManagedSaveValues();
}

// How the character moves over the ground and how its tools are shown.
void RegisterMovementAndToolLookTypes(engine::TypeRegistry& registry) {
    // Tuning fields only: no operation is registered, so this class offers nothing to call by
    // name.
    registry.Class<GroundFollower>("GroundFollower")
        .Base<engine::Behaviour>()
        .Field("floorLayer", &GroundFollower::floorLayer)
        .Field("probeHeight", &GroundFollower::probeHeight)
        .Field("maxDrop", &GroundFollower::maxDrop);
    // PlayerController hands its steps to a motor when it has one and otherwise moves its own
    // transform, so these values have no effect on a player whose motor is unset.
    registry.Class<CharacterMotor>("CharacterMotor")
        .Base<engine::Behaviour>()
        .Field("radius", &CharacterMotor::radius)
        .Field("stepOffset", &CharacterMotor::stepOffset)
        .Field("skinWidth", &CharacterMotor::skinWidth)
        .Field("blockingLayers", &CharacterMotor::blockingLayers);
    // speed belongs to StrikeApproach itself and is separate from PlayerController's maxSpeed;
    // changing one leaves the other as it is.
    registry.Class<StrikeApproach>("StrikeApproach")
        .Base<engine::Behaviour>()
        .Field("attackController", &StrikeApproach::attackController)
        .Field("motor", &StrikeApproach::motor)
        .Field("player", &StrikeApproach::player)
        .Field("reach", &StrikeApproach::reach)
        .Field("speed", &StrikeApproach::speed);
    registry.Class<LayerCollisionSetup>("LayerCollisionSetup")
        .Base<engine::Behaviour>()
        .Field("ignoredPairs", &LayerCollisionSetup::ignoredPairs);
    // The ways to receive a target have distinct names instead of being overloads. A bare member
    // pointer to an overloaded name would be ambiguous here and need a cast, so keep new variants
    // distinct as well.
    registry.Class<HeadingController>("HeadingController")
        .Base<engine::Behaviour>()
        .Field("turnSpeed", &HeadingController::turnSpeed)
        .Field("thisTransform", &HeadingController::thisTransform)
        .Field("movementParent", &HeadingController::movementParent)
        .Operation("OnTargetHeadingReceived", &HeadingController::OnTargetHeadingReceived)
        .Operation("OnTargetReceived", &HeadingController::OnTargetReceived)
        .Operation("OnTargetColliderReceived", &HeadingController::OnTargetColliderReceived)
        .Operation("OnTargetComponentReceived", &HeadingController::OnTargetComponentReceived)
        .Operation("Clear", &HeadingController::Clear)
        .Operation("LockHeading", &HeadingController::LockHeading);
    // swingOnEquip is registered beside the controller reference, so it is set for each presenter
    // and not on the tools controller.
    registry.Class<Player::ToolHandPresenter>("ToolHandPresenter")
        .Base<engine::Behaviour>()
        .Field("toolsController", &Player::ToolHandPresenter::toolsController)
        .Field("swingOnEquip", &Player::ToolHandPresenter::swingOnEquip)
        .Operation("ShowEquipped", &Player::ToolHandPresenter::ShowEquipped);
    // The field ToolType shares its name with the enum; the qualified pointer picks the member,
    // whose value is the key in PlayerToolsController's map. BeginSwing and EnableTool have no
    // entry, since that controller calls them directly.
    registry.Class<Tool::ToolPhysical>("ToolPhysical")
        .Base<engine::Behaviour>()
        .Field("ToolType", &Tool::ToolPhysical::ToolType)
        .Field("backswingTime", &Tool::ToolPhysical::backswingTime)
        .Field("colliderObject", &Tool::ToolPhysical::colliderObject)
        .Field("equipTransition", &Tool::ToolPhysical::equipTransition)
        .Operation("OnStartUseTool", &Tool::ToolPhysical::OnStartUseTool)
        .Operation("EndUseTool", &Tool::ToolPhysical::EndUseTool)
        .Operation("ShowTool", &Tool::ToolPhysical::ShowTool)
        .Operation("HideTool", &Tool::ToolPhysical::HideTool)
        .Operation("OnToolTriggerEnter", &Tool::ToolPhysical::OnToolTriggerEnter);
    // The registered name leaves out the namespace, as the others here do. A class of the same
    // name in another namespace would therefore ask for the same string.
    registry.Class<Tool::ToolDisplay>("ToolDisplay")
        .Base<engine::Behaviour>()
        .Field("toolImage", &Tool::ToolDisplay::toolImage)
        .Field("displayEvent", &Tool::ToolDisplay::displayEvent)
        .Field("hideEvent", &Tool::ToolDisplay::hideEvent)
        .Operation("Display", &Tool::ToolDisplay::Display)
        .Operation("DisplayByNumber", &Tool::ToolDisplay::DisplayByNumber)
        .Operation("Hide", &Tool::ToolDisplay::Hide)
        .Operation("OnHideComplete", &Tool::ToolDisplay::OnHideComplete);
    // The string "template" and the member templ differ because template is a C++ keyword and
    // cannot name a member. Keep the string when touching the member.
    registry.Class<Tool::ToolRequirementDisplayPool>("ToolRequirementDisplayPool")
        .Base<engine::Behaviour>()
        .Field("totalObjectsToPool", &Tool::ToolRequirementDisplayPool::totalObjectsToPool)
        .Field("poolParent", &Tool::ToolRequirementDisplayPool::poolParent)
        .Field("objectEndLifespanEvent", &Tool::ToolRequirementDisplayPool::objectEndLifespanEvent)
        .Field("template", &Tool::ToolRequirementDisplayPool::templ);
    // Only the pool reference is registered on the class; its Reset is handed over separately in
    // RegisterPlayerTypes.
    registry.Class<Tool::ToolRequirementDisplayManager>("ToolRequirementDisplayManager")
        .Base<engine::Behaviour>()
        .Field("toolRequirementDisplayPool",
               &Tool::ToolRequirementDisplayManager::toolRequirementDisplayPool);
}

}  // namespace

void RegisterPlayerTypes(engine::TypeRegistry& registry) {
    // Resets are passed by address, so nothing is reset at this point. Their string names include
    // the namespace, unlike the class names given to the registry.
    engine::StaticResets::Register("Tool::ToolRequirementDisplayManager",
                                   &Tool::ToolRequirementDisplayManager::Reset);
    // DamageNumbers has a reset but no class entry in any of the groups below.
    engine::StaticResets::Register("Combat::DamageNumbers", &Combat::DamageNumbers::Reset);

    // Attack types go first: DamageableActor is registered here and PlayerController, which names
    // it as base, in the next call. Swapping the two would enter the derived class before its
    // base.
    RegisterAttackTypes(registry);
    RegisterToolKeepingTypes(registry);
    RegisterMovementAndToolLookTypes(registry);
}
