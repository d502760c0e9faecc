/*
 * Runs UI transitions and the scene-change fader. A BaseTransition request fires the start hook
 * and hands a wrapped completion to the derived class, which either jumps to its target or moves
 * toward it in OnUpdate. The canvas group version steps opacity and reports arrival through its
 * callback lists; the curve version steps a time along its curve and switches itself off on
 * arrival. CanvasGroupFader stands apart and fades in a routine.
 */
#include "game/ui/BaseTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace Zelk::Transition {

namespace {
bool Approximately(float a, float b) {
    return std::abs(a - b) < 1e-5f;
}
float MoveTowards(float current, float target, float maxDelta) {
    // The last step lands exactly on the target instead of passing it: from 0.95 toward 1 with a
    // step of 0.1 the result is 1.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

void BaseTransition::TransitionIn(bool instant, const Callback& onComplete) {
    // Comes first because an inactive object gets no updates, and an animated transition advances
    // in OnUpdate.
    if (disableObjectOnFullyOut) GetGameObject().SetActive(true);
    screenTransitionInStartEvent.Invoke();
    // The completion may run many frames later, so it holds a weak handle: if the transition is
    // gone by then, its hook is skipped but the caller's callback still runs.
    engine::Ref<BaseTransition> self(this);
    StartTransitionIn(instant, [self, onComplete] {
        if (auto* transition = self.Get()) transition->screenTransitionInCompleteEvent.Invoke();
        if (onComplete) onComplete();
    });
    if (instant && onComplete) onComplete();
}

void BaseTransition::TransitionOut(bool instant, const Callback& onComplete) {
    screenTransitionOutStartEvent.Invoke();
    engine::Ref<BaseTransition> self(this);
    StartTransitionOut(instant, [self, onComplete] {
        if (auto* transition = self.Get()) {
            // Switched off before the hook fires, so its listeners find the object already
            // inactive.
            if (transition->disableObjectOnFullyOut) transition->GetGameObject().SetActive(false);
            transition->screenTransitionOutCompleteEvent.Invoke();
        }
        if (onComplete) onComplete();
    });
    if (instant && onComplete) onComplete();
}

void BaseTransition::OnStart() {
    if (StartSyncState == SyncState::Out)
        TransitionOut(true);
    else if (StartSyncState == SyncState::In)
        TransitionIn(true);
}

void TransitionCanvasGroupFade::OnCreate() {
    // Starting with the group's own opacity as the target leaves OnUpdate nothing to do until a
    // transition is requested.
    if (auto* group = canvasGroup.Get()) targetAlpha = group->alpha;
}

void TransitionCanvasGroupFade::SetGroupLive(bool live) {
    if (auto* group = canvasGroup.Get()) {
        group->SetInteractable(live);
        group->SetBlocksRaycasts(live);
    }
}

void TransitionCanvasGroupFade::StartTransitionIn(bool instant, Callback onComplete) {
    auto* group = canvasGroup.Get();
    // The group takes input from the first frame of a fade in, and an animated fade out gives it
    // up only at the end.
    SetGroupLive(true);
    targetAlpha = 1.0f;
    if (instant) {
        if (group) group->SetAlpha(1.0f);
        return;
    }
    // Add returns the token only after the callback has been built, so both share one heap slot
    // that is filled in afterwards. The callback uses it to remove itself, which makes it run
    // once.
    auto token = std::make_shared<engine::CallbackToken>(0);
    *token = transitionedFullyInAction.Add([this, token, onComplete] {
        transitionedFullyInAction.Remove(*token);
        if (onComplete) onComplete();
    });
}

void TransitionCanvasGroupFade::StartTransitionOut(bool instant, Callback onComplete) {
    auto* group = canvasGroup.Get();
    targetAlpha = 0.0f;
    if (instant) {
        if (group) group->SetAlpha(0.0f);
        SetGroupLive(false);
        return;
    }
    auto token = std::make_shared<engine::CallbackToken>(0);
    *token = transitionedFullyOutAction.Add([this, token, onComplete] {
        transitionedFullyOutAction.Remove(*token);
        SetGroupLive(false);
        if (onComplete) onComplete();
    });
}

void TransitionCanvasGroupFade::OnUpdate() {
    auto* group = canvasGroup.Get();
    if (!group || Approximately(group->alpha, targetAlpha)) return;
    // At speed 3 a frame of 0.02 seconds moves opacity by 0.06, so a full fade takes about a third
    // of a second.
    group->SetAlpha(MoveTowards(group->alpha, targetAlpha, transitionSpeed * engine::Time::DeltaTime()));
    // Arrival is told only in the frame that reaches the target; later frames leave at the check
    // above.
    if (!Approximately(group->alpha, targetAlpha)) return;
    if (Approximately(targetAlpha, 1.0f)) {
        transitionedFullyInAction.Invoke();
    } else {
        transitionedFullyOutAction.Invoke();
        SetGroupLive(false);
    }
}

float TransitionAnimationCurve::StartTime() const {
    const auto& keys = transitionCurve.Keys();
    return keys.empty() ? 0.0f : keys.front().time;
}
float TransitionAnimationCurve::EndTime() const {
    const auto& keys = transitionCurve.Keys();
    return keys.empty() ? 0.0f : keys.back().time;
}

void TransitionAnimationCurve::OnCreate() {
    // With no request there is nothing to drive, so updates stay off until Begin turns them on.
    // The flag keeps a request made before creation from being switched off here.
    if (!hasCalledTransition && StartSyncState == SyncState::NoSync) SetEnabled(false);
}

void TransitionAnimationCurve::StartTransitionIn(bool instant, Callback onComplete) {
    Begin(EndTime(), instant, std::move(onComplete));
}
void TransitionAnimationCurve::StartTransitionOut(bool instant, Callback onComplete) {
    Begin(StartTime(), instant, std::move(onComplete));
}

void TransitionAnimationCurve::Begin(float target, bool instant, Callback onComplete) {
    hasCalledTransition = true;
    SetEnabled(true);
    completeAction = std::move(onComplete);
    targetCurveTime = target;
    // UpdateTime reads the target and the completion, so both are set first. An animated request
    // publishes the current value at once and moves from the next update on.
    UpdateTime(instant ? target : currentCurveTime);
}

void TransitionAnimationCurve::OnUpdate() {
    UpdateTime(MoveTowards(currentCurveTime, targetCurveTime, engine::Time::DeltaTime() * transitionSpeed));
}

void TransitionAnimationCurve::UpdateTime(float t) {
    currentCurveTime = t;
    const float value = transitionCurve.Evaluate(t) * valueMultiplier;
    valueUpdatedEvent.Invoke(value);
    if (!valueUpdatedAction.Empty()) valueUpdatedAction.Invoke(value);
    // The target tells the direction. With keys from 0 to 1, going in arrives once t reaches 1,
    // and going out from 0.6 arrives once t has fallen to 0.
    const bool arrived =
        Approximately(targetCurveTime, EndTime()) ? t >= targetCurveTime : t <= targetCurveTime;
    if (!arrived) return;
    // Must come before the callback, which may begin another transition; switching off afterwards
    // would stop that one.
    SetEnabled(false);
    if (completeAction) {
        // Kept until the next request, as a transition that arrives again calls it again.
        auto callback = completeAction;
        // Called through a copy, since the callback may begin a transition that replaces
        // completeAction while it is still running.
        callback();
    }
}

}  // namespace Zelk::Transition

void CanvasGroupFader::StartFadeIn(float seconds) {
    auto* group = targetGroup.Get();
    if (!group) return;
    // A finished fade out leaves the group inactive, so it has to be switched on again to be seen.
    group->GetGameObject().SetActive(true);
    // Two fades running together would both write the opacity each frame.
    if (fading) StopRoutine(currentFade);
    currentFade = StartRoutine(Fade(seconds, 1.0f, false));
}

void CanvasGroupFader::StartFadeOut(float seconds) {
    if (!targetGroup.Get()) return;
    if (fading) StopRoutine(currentFade);
    currentFade = StartRoutine(Fade(seconds, 0.0f, true));
}

engine::Routine CanvasGroupFader::Fade(float seconds, float endValue, bool deactivateAtEnd) {
    fading = true;
    auto* group = targetGroup.Get();
    // Starting from the present opacity lets a fade that replaces another carry on without a jump.
    const float start = group ? group->alpha : endValue;
    // Unscaled: the cover of a scene change must rise and fall while the game is paused (time scale
    // 0) too, or a paused game would change scenes uncovered and open the next one under a cover that
    // never lifts.
    for (float t = 0.0f; t < seconds; t += engine::Time::UnscaledDeltaTime()) {
        // The group is looked up again each frame because it may go while the routine waits.
        // Fading from 0 to 1 over 0.3 seconds, t = 0.15 gives 0.5.
        if (auto* live = targetGroup.Get()) live->SetAlpha(start + (endValue - start) * (t / seconds));
        co_await engine::NextFrame();
    }
    if (auto* live = targetGroup.Get()) {
        // The loop ends before its fraction reaches 1, so the end value is set here. With zero
        // seconds the loop is skipped and this applies at once.
        live->SetAlpha(endValue);
        if (deactivateAtEnd) live->GetGameObject().SetActive(false);
    }
    fading = false;
}
