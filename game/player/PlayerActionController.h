#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/GameEnums.h"

namespace engine {
class Animator;
}

namespace Player {

// Plays one action animation at a time on the animator layer "Dynamic Action Layer" and reports when
// it has ended; also sets the animator's "Running" flag.
class PlayerActionController : public engine::Behaviour {
public:
    struct ActionAnimationInfo {
        PlayerActionType Action = PlayerActionType::Undefined;
        std::string animatorTrigger;
        std::string AnimatorStateName;
        int cachedHash = -1;

        int AnimationParameterHash();
    };

    engine::CallbackList<> playerActionEndAction;
    engine::Ref<engine::Animator> animator;
    std::vector<ActionAnimationInfo> actionAnimationInfos;

    // Ignored while an action plays (the completion is then never told).
    void StartAction(PlayerActionType type, std::function<void()> onActionComplete);
    void OnStartRun();
    void OnEndRun();

    bool IsPerformingAction() const { return isPerformingAction; }
    bool IsRunning() const { return isRunning; }
    bool WaitingForActionAnimationToStart() const { return waitingForActionAnimationToStart; }
    int DynamicActionLayerIndex() const { return dynamicActionLayerIndex; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool CurrentStateIsAction() const;

    bool isPerformingAction = false;
    bool isRunning = false;
    bool waitingForActionAnimationToStart = false;
    ActionAnimationInfo currentPerformingActionAnimationInfo;
    int dynamicActionLayerIndex = -1;
};

}  // namespace Player
