/*
 * Plays one player action at a time and reports when its animation has ended. StartAction sets the
 * animator trigger and registers a one-time callback; OnUpdate then watches the action layer,
 * first for the state to begin and then for it to end, and invokes playerActionEndAction. Running
 * is a separate animator flag that does not affect this.
 */
#include "game/player/PlayerActionController.h"

#include "engine/anim/Animator.h"

namespace Player {

namespace {
constexpr const char* kDynamicActionLayer = "Dynamic Action Layer";
const int kRunningId = engine::Animator::StringToHash("Running");
}  // namespace

int PlayerActionController::ActionAnimationInfo::AnimationParameterHash() {
    // -1 marks a hash not worked out yet, so the string is hashed on first use.
    if (cachedHash == -1) cachedHash = engine::Animator::StringToHash(animatorTrigger);
    return cachedHash;
}

void PlayerActionController::OnStart() {
    if (auto* playing = animator.Get()) dynamicActionLayerIndex = playing->GetLayerIndex(kDynamicActionLayer);
}

void PlayerActionController::StartAction(PlayerActionType type, std::function<void()> onActionComplete) {
    // A request made during another action is dropped, and its onActionComplete is never called.
    if (isPerformingAction) return;
    ActionAnimationInfo* entry = nullptr;
    for (auto& info : actionAnimationInfos)
        if (info.Action == type) {
            entry = &info;
            break;
        }
    if (!entry) return;
    // Shared because the lambda is built before Add returns the token; it reads the stored value
    // later to remove itself.
    auto token = std::make_shared<engine::CallbackToken>(0);
    *token = playerActionEndAction.Add(this, [this, token, onActionComplete] {
        playerActionEndAction.Remove(*token);
        if (onActionComplete) onActionComplete();
    });
    currentPerformingActionAnimationInfo = *entry;
    if (auto* playing = animator.Get()) playing->SetTrigger(entry->AnimationParameterHash());
    isPerformingAction = true;
    waitingForActionAnimationToStart = true;
}

void PlayerActionController::OnStartRun() {
    isRunning = true;
    if (auto* playing = animator.Get()) {
        playing->SetBool(kRunningId, true);
        playing->speed = 1.0f;
    }
}

void PlayerActionController::OnEndRun() {
    isRunning = false;
    if (auto* playing = animator.Get()) {
        playing->SetBool(kRunningId, false);
        playing->speed = 1.0f;
    }
}

bool PlayerActionController::CurrentStateIsAction() const {
    auto* playing = animator.Get();
    return playing && dynamicActionLayerIndex >= 0 &&
           playing->GetCurrentStateInfo(dynamicActionLayerIndex)
               .IsName(currentPerformingActionAnimationInfo.AnimatorStateName);
}

void PlayerActionController::OnUpdate() {
    if (!isPerformingAction) return;
    // The state need not be current right after the trigger is set; without this wait the action
    // would count as finished before it began.
    if (waitingForActionAnimationToStart) {
        if (CurrentStateIsAction()) waitingForActionAnimationToStart = false;
        return;
    }
    if (CurrentStateIsAction()) return;
    // Cleared before the callbacks run, or a StartAction made from one of them would be refused.
    isPerformingAction = false;
    // Taken as they stand: a looping swing that starts the next action from here waits for its end.
    playerActionEndAction.Invoke();
}

}  // namespace Player
