#include "player/PlayerActionController.h"

#if __has_include("anim/Animator.h")
#include "anim/Animator.h"
#endif

namespace Player {

namespace {
#if __has_include("anim/Animator.h")
constexpr bool kHaveAnimator = true;
#else
constexpr bool kHaveAnimator = false;
#endif
}  // namespace

int PlayerActionController::ActionAnimationInfo::AnimationParameterHash() {
    if (cachedHash == -1) cachedHash = static_cast<int>(std::hash<std::string>{}(animatorTrigger) & 0x7fffffff);
    return cachedHash;
}

void PlayerActionController::OnStart() {
    static_assert(kHaveAnimator || !kHaveAnimator);
}

void PlayerActionController::StartAction(PlayerActionType type, std::function<void()> onActionComplete) {
    if (isPerformingAction) return;
    ActionAnimationInfo* entry = nullptr;
    for (auto& info : actionAnimationInfos)
        if (info.Action == type) {
            entry = &info;
            break;
        }
    if (!entry) return;
    auto token = std::make_shared<engine::CallbackToken>(0);
    *token = playerActionEndAction.Add(this, [this, token, onActionComplete] {
        playerActionEndAction.Remove(*token);
        if (onActionComplete) onActionComplete();
    });
    currentPerformingActionAnimationInfo = *entry;
    isPerformingAction = true;
    waitingForActionAnimationToStart = true;
}

void PlayerActionController::OnStartRun() { isRunning = true; }
void PlayerActionController::OnEndRun() { isRunning = false; }

bool PlayerActionController::CurrentStateIsAction() const { return false; }

void PlayerActionController::OnUpdate() {
    if (!isPerformingAction) return;
    if (waitingForActionAnimationToStart) {
        if (CurrentStateIsAction()) waitingForActionAnimationToStart = false;
        return;
    }
    if (CurrentStateIsAction()) return;
    isPerformingAction = false;
    playerActionEndAction.Invoke();
}

}  // namespace Player
