#pragma once

#include <functional>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/reflect/Hook.h"

namespace engine {
class CanvasGroup;
}

namespace Zelk::Transition {

using Callback = std::function<void()>;

// The common front of every transition: in or out, instantly or animated, with an optional completion,
// four designer hooks, and optionally the object switched off once fully out.
class BaseTransition : public engine::Behaviour {
public:
    enum class SyncState { NoSync = 0, In = 1, Out = 2 };

    SyncState StartSyncState = SyncState::NoSync;
    bool disableObjectOnFullyOut = false;
    engine::Hook<> screenTransitionInStartEvent;
    engine::Hook<> screenTransitionInCompleteEvent;
    engine::Hook<> screenTransitionOutStartEvent;
    engine::Hook<> screenTransitionOutCompleteEvent;

    void TransitionIn(bool instant, const Callback& onComplete = nullptr);
    void TransitionOut(bool instant, const Callback& onComplete = nullptr);

    void EventFriendlyTransition(bool transitionIn) {
        transitionIn ? TransitionIn(false) : TransitionOut(false);
    }
    void EventFriendlyTransitionIn() { TransitionIn(false); }
    void EventFriendlyTransitionOut() { TransitionOut(false); }
    void EventFriendlyTransitionInInstant() { TransitionIn(true); }
    void EventFriendlyTransitionOutInstant() { TransitionOut(true); }

protected:
    virtual void StartTransitionIn(bool instant, Callback onComplete) = 0;
    virtual void StartTransitionOut(bool instant, Callback onComplete) = 0;
    void OnStart() override;
};

// Fades a UI group's opacity at a fixed speed.
class TransitionCanvasGroupFade : public BaseTransition {
public:
    float transitionSpeed = 3.0f;  // opacity units per second
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::CallbackList<> transitionedFullyInAction;
    engine::CallbackList<> transitionedFullyOutAction;

    float TargetAlpha() const { return targetAlpha; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void StartTransitionIn(bool instant, Callback onComplete) override;
    void StartTransitionOut(bool instant, Callback onComplete) override;

private:
    void SetGroupLive(bool live);
    float targetAlpha = 0.0f;
};

// Drives a value along a curve between its first and last key times.
class TransitionAnimationCurve : public BaseTransition {
public:
    using FloatEvent = engine::Hook<float>;

    float transitionSpeed = 1.0f;  // curve time units per second
    float valueMultiplier = 1.0f;
    engine::Curve transitionCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    FloatEvent valueUpdatedEvent;
    engine::CallbackList<float> valueUpdatedAction;

    float StartTime() const;
    float EndTime() const;
    float CurrentCurveTime() const { return currentCurveTime; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void StartTransitionIn(bool instant, Callback onComplete) override;
    void StartTransitionOut(bool instant, Callback onComplete) override;

private:
    void Begin(float target, bool instant, Callback onComplete);
    void UpdateTime(float t);

    float currentCurveTime = 0.0f;
    float targetCurveTime = 0.0f;
    bool hasCalledTransition = false;
    Callback completeAction;
};

}  // namespace Zelk::Transition

// A full-screen fader for scene changes: fades a UI group in or out over a time, in unscaled seconds.
class CanvasGroupFader : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> targetGroup;

    void StartFadeIn(float seconds);
    void StartFadeOut(float seconds);

private:
    engine::Routine Fade(float seconds, float endValue, bool deactivateAtEnd);
    engine::RoutineHandle currentFade;
    bool fading = false;
};
