#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/presentation/BezierCurve.h"

// Flies an object along a cubic curve into a holder that may itself be moving, driven by the app's
// per-frame list. An object or holder that is destroyed mid-flight stops the flight: it unsubscribes
// and its completion is never told, so nothing runs on a gone item.
class StackableAnimation {
public:
    enum class AnimateMode { Bezier = 0, Straight = 1 };

    explicit StackableAnimation(engine::GameObject& stackable);
    ~StackableAnimation();
    StackableAnimation(const StackableAnimation&) = delete;
    StackableAnimation& operator=(const StackableAnimation&) = delete;

    // speed: progress per second (1 takes a second); heightOffset: world units the curve rises by.
    void StartAnimation(float speed, float heightOffset, const glm::vec3& localTargetPos,
                        engine::GameObject& holder, std::function<void()> onComplete);
    // Slides the local position toward localTargetPos by up to speed units per second.
    void StraightAnimation(float speed, const glm::vec3& localTargetPos);
    void SkipToAnimationEnd();

    bool IsAnimating() const { return isAnimating; }
    float CurrentProgress() const { return currentProgress; }
    AnimateMode CurrentAnimateMode() const { return currentAnimateMode; }

private:
    void Start();
    void Advance(float step);
    void End(bool complete);

    engine::Ref<engine::GameObject> stackable;
    TempBezier worldStart;
    TempBezier localEnd;
    glm::vec3 localEndPosition{0.0f};
    engine::Ref<engine::GameObject> holder;
    float currentProgress = 0.0f;
    float animationSpeed = 1.0f;
    std::function<void()> cachedCompleteCallback;
    bool isAnimating = false;
    AnimateMode currentAnimateMode = AnimateMode::Bezier;
    engine::CallbackToken updateToken = 0;
};
