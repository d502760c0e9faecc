#pragma once

#include <memory>

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "game/ui/BaseTransition.h"

namespace engine {
class Animation;
}

namespace Zelk::Transition {

// A legacy clip played forward to come in and backward to go out.
class TransitionAnimationForwardBackward : public BaseTransition {
public:
    engine::Ref<engine::Animation> animationComponent;
    engine::CallbackList<> animationReachedEndAction;
    engine::CallbackList<> transitionRequestedAction;

    bool IsTransitioning() const { return isTransitioning; }

protected:
    void OnUpdate() override;
    void StartTransitionIn(bool instant, Callback onComplete) override;
    void StartTransitionOut(bool instant, Callback onComplete) override;

private:
    void Begin(bool forward, bool instant, Callback onComplete);
    void Register(Callback onComplete);

    bool isTransitioning = false;
};

}  // namespace Zelk::Transition

// Samples a legacy animation's default clip at a time, for transitions that pose rather than play.
class AnimationExtensions {
public:
    static void SampleAnimation(engine::Animation& animation, float time, bool stopAfter);
    static void SampleAnimationNormalized(engine::Animation& animation, float normalizedTime, bool stopAfter);
};
