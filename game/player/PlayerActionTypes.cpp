// The registrations of the player's animated actions and movement.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Drawable.h"
#include "engine/ui/Joystick.h"
#include "game/player/CharacterMotor.h"
#include "game/player/PlayerActionController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerTypes.h"
#include "game/ui/TransitionAnimationForwardBackward.h"

// Reached through RegisterToolKeepingTypes, so a class added here is registered after the attack
// types and before PlayerToolsController, which refers to PlayerActionController.
void RegisterPlayerActionTypes(engine::TypeRegistry& registry) {
    // cachedHash has no entry: the registry knows the action and the two animator strings, and the
    // hash begins at its in-class -1.
    registry.Class<Player::PlayerActionController::ActionAnimationInfo>("ActionAnimationInfo")
        .Field("Action", &Player::PlayerActionController::ActionAnimationInfo::Action)
        .Field("animatorTrigger", &Player::PlayerActionController::ActionAnimationInfo::animatorTrigger)
        .Field("AnimatorStateName", &Player::PlayerActionController::ActionAnimationInfo::AnimatorStateName);
    // StartAction takes a std::function and has no entry; PlayerToolsController calls it directly.
    // The two run operations take no arguments, the same shape as PlayerController's onStartRun
    // and onEndRun hooks.
    registry.Class<Player::PlayerActionController>("PlayerActionController")
        .Base<engine::Behaviour>()
        .Field("animator", &Player::PlayerActionController::animator)
        .Field("actionAnimationInfos", &Player::PlayerActionController::actionAnimationInfos)
        .Operation("OnStartRun", &Player::PlayerActionController::OnStartRun)
        .Operation("OnEndRun", &Player::PlayerActionController::OnEndRun);
    // moving and movement are worked out in OnUpdate and have no entry. maxSpeed has one, with an
    // in-class default of 4 units per second.
    registry.Class<PlayerController>("PlayerController")
        .Base<Combat::DamageableActor>()
        .Field("characterRenderer", &PlayerController::characterRenderer)
        .Field("controlJoystick", &PlayerController::controlJoystick)
        .Field("playerAnimator", &PlayerController::playerAnimator)
        .Field("maxSpeed", &PlayerController::maxSpeed)
        .Field("motor", &PlayerController::motor)
        .Field("onStartRun", &PlayerController::onStartRun)
        .Field("onEndRun", &PlayerController::onEndRun);
    // Both references may stay unset; the component's update then writes nothing.
    registry.Class<SetAnimatorSpeedFromNavMesh>("SetAnimatorSpeedFromNavMesh")
        .Base<engine::Behaviour>()
        .Field("anim", &SetAnimatorSpeedFromNavMesh::anim)
        .Field("player", &SetAnimatorSpeedFromNavMesh::player);
}

// Registered with the animation types, as it names the legacy animation.
void RegisterAnimationTransitionTypes(engine::TypeRegistry& registry) {
    // Lists just the field this class adds; its base is named here but not registered in this
    // function.
    registry.Class<Zelk::Transition::TransitionAnimationForwardBackward>("TransitionAnimationForwardBackward")
        .Base<Zelk::Transition::BaseTransition>()
        .Field("animationComponent",
               &Zelk::Transition::TransitionAnimationForwardBackward::animationComponent);
}
