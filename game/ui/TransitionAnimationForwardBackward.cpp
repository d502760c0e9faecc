/*
 * Poses a clip at a chosen time, and runs it forward or backward as a transition with a completion
 * callback. A request first cancels the earlier completion, then either jumps to the end pose or
 * starts playback and registers the new callback. The per-frame update detects the end and invokes
 * the end list, which runs the callback.
 */
#include "game/ui/TransitionAnimationForwardBackward.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"

void AnimationExtensions::SampleAnimation(engine::Animation& animation, float time, bool stopAfter) {
    animation.Play();
    // The time is set between Play and Sample, so the sampled pose is the one at that time.
    if (auto* state = animation.DefaultState()) state->time = time;
    animation.Sample();
    if (stopAfter) animation.Stop();
}

void AnimationExtensions::SampleAnimationNormalized(engine::Animation& animation, float normalizedTime,
                                                    bool stopAfter) {
    animation.Play();
    if (auto* state = animation.DefaultState()) state->SetNormalizedTime(normalizedTime);
    animation.Sample();
    if (stopAfter) animation.Stop();
}

namespace Zelk::Transition {

namespace {
bool Near(float a, float b) {
    return std::abs(a - b) < 1e-3f;
}
}  // namespace

void TransitionAnimationForwardBackward::StartTransitionIn(bool instant, Callback onComplete) {
    Begin(true, instant, std::move(onComplete));
}

void TransitionAnimationForwardBackward::StartTransitionOut(bool instant, Callback onComplete) {
    Begin(false, instant, std::move(onComplete));
}

void TransitionAnimationForwardBackward::Begin(bool forward, bool instant, Callback onComplete) {
    // A new request drops whatever completion an earlier one still waits with.
    transitionRequestedAction.Invoke();
    auto* animation = animationComponent.Get();
    if (!animation) return;
    if (instant) {
        AnimationExtensions::SampleAnimationNormalized(*animation, forward ? 1.0f : 0.0f, true);
        isTransitioning = false;
        animationReachedEndAction.Invoke();
        return;
    }
    animation->Play();
    if (auto* state = animation->DefaultState()) {
        // Backward starts at normalized time 1 with speed -1; the update later reads the direction
        // back from this speed.
        state->speed = forward ? 1.0f : -1.0f;
        state->SetNormalizedTime(forward ? 0.0f : 1.0f);
    }
    isTransitioning = true;
    Register(std::move(onComplete));
}

void TransitionAnimationForwardBackward::Register(Callback onComplete) {
    // Tokens are shared because the lambdas are built before Add returns them; both listeners then
    // see the filled values.
    auto reached = std::make_shared<engine::CallbackToken>(0);
    auto requested = std::make_shared<engine::CallbackToken>(0);
    auto pending = std::make_shared<Callback>(std::move(onComplete));
    auto clear = [this, reached, requested, pending] {
        *pending = nullptr;
        animationReachedEndAction.Remove(*reached);
        transitionRequestedAction.Remove(*requested);
    };
    *reached = animationReachedEndAction.Add(this, [pending, clear] {
        // The callback is copied out first, since clearing empties it. Both listeners are gone
        // before it runs, so it may request another transition without cancelling itself.
        auto callback = *pending;
        clear();
        if (callback) callback();
    });
    *requested = transitionRequestedAction.Add(this, clear);
}

void TransitionAnimationForwardBackward::OnUpdate() {
    if (!isTransitioning) return;
    auto* animation = animationComponent.Get();
    auto* state = animation ? animation->DefaultState() : nullptr;
    if (!state) return;
    const bool forward = Near(state->speed, 1.0f);
    const float at = state->NormalizedTime();
    // Ends are matched within 0.001, so 0.9995 counts as finished going forward. A disabled state
    // also ends the transition, covering a clip that stopped before its end was seen here.
    if ((forward && Near(at, 1.0f)) || (!forward && Near(at, 0.0f)) || !state->enabled) {
        // Cleared before invoking, so a callback that starts a new transition keeps its flag.
        isTransitioning = false;
        animationReachedEndAction.Invoke();
    }
}

}  // namespace Zelk::Transition
