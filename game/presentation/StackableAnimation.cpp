/*
 * Moves one object per frame, either along a cubic curve to a point in a holder's space or
 * straight toward a local position. Both entry points set their parameters and call Start, which
 * subscribes Advance to the shared update list. Advance moves the object and calls End on arrival,
 * or when a needed object is gone. End unsubscribes, and only an arrival runs the callback.
 */
#include "game/presentation/StackableAnimation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/ui/AppEventBroadcaster.h"

using Zelk::General::AppEventBroadcaster;

StackableAnimation::StackableAnimation(engine::GameObject& object) : stackable(&object) {}

// The subscribed lambda captures this, so it must not outlive the object.
StackableAnimation::~StackableAnimation() {
    if (updateToken) AppEventBroadcaster::UpdateAction.Remove(updateToken);
}

void StackableAnimation::StartAnimation(float speed, float heightOffset, const glm::vec3& localTargetPos,
                                        engine::GameObject& target, std::function<void()> onComplete) {
    currentAnimateMode = AnimateMode::Bezier;
    animationSpeed = speed;
    holder = engine::Ref<engine::GameObject>(&target);
    const glm::vec3 rise(0.0f, heightOffset, 0.0f);
    const glm::vec3 from = stackable ? stackable->GetTransform().Position() : glm::vec3(0.0f);
    // The start and its handle stay fixed in world space, while the end pair is kept in the
    // holder's local space so that it follows the holder.
    worldStart = TempBezier(from, from + rise);
    // The world-space rise is turned into the holder's space, because Advance transforms the
    // handle back out with the rest of the holder's motion.
    localEnd =
        TempBezier(localTargetPos, localTargetPos + target.GetTransform().InverseTransformVector(rise));
    currentProgress = 0.0f;
    cachedCompleteCallback = std::move(onComplete);
    Start();
}

void StackableAnimation::StraightAnimation(float speed, const glm::vec3& localTargetPos) {
    currentAnimateMode = AnimateMode::Straight;
    animationSpeed = speed;
    localEndPosition = localTargetPos;
    Start();
}

void StackableAnimation::SkipToAnimationEnd() {
    // In Bezier mode Advance clamps this to 1, places the object at the curve's end and runs the
    // callback before returning.
    currentProgress = 1.01f;
    Advance(0.0f);
}

void StackableAnimation::Start() {
    // A second start while running keeps the one subscription; its new speed still applies because
    // the lambda reads animationSpeed on each call.
    if (isAnimating) return;
    isAnimating = true;
    updateToken = AppEventBroadcaster::UpdateAction.Add(
        [this] { Advance(engine::Time::DeltaTime() * animationSpeed); });
}

void StackableAnimation::Advance(float step) {
    if (!isAnimating) return;
    engine::GameObject* object = stackable.Get();
    engine::GameObject* target = holder.Get();
    if (!object || object->IsPendingDestroy() || (currentAnimateMode == AnimateMode::Bezier && !target)) {
        End(false);
        return;
    }
    auto& transform = object->GetTransform();
    if (currentAnimateMode == AnimateMode::Bezier) {
        // At speed 2, a 0.1 s frame adds 0.2, so the flight takes half a second.
        currentProgress = std::clamp(currentProgress + step, 0.0f, 1.0f);
        const auto& holderTransform = target->GetTransform();
        transform.SetPosition(BezierCurve::GetCubicBezier(
            currentProgress, worldStart.point, worldStart.handle,
            holderTransform.TransformPoint(localEnd.handle), holderTransform.TransformPoint(localEnd.point)));
        if (currentProgress >= 1.0f) End(true);
        return;
    }
    const glm::vec3 at = transform.LocalPosition();
    const glm::vec3 toEnd = localEndPosition - at;
    const float distance = glm::length(toEnd);
    // Landing exactly when the step covers the distance prevents overshoot, and the zero test
    // avoids dividing by zero.
    transform.SetLocalPosition(distance <= step || distance == 0.0f ? localEndPosition
                                                                    : at + toEnd / distance * step);
    const glm::vec3 left = localEndPosition - transform.LocalPosition();
    // This is a squared length, so the object snaps to its end once within 0.1 units.
    if (glm::dot(left, left) < 0.01f) {
        transform.SetLocalPosition(localEndPosition);
        End(true);
    }
}

void StackableAnimation::End(bool complete) {
    if (updateToken) AppEventBroadcaster::UpdateAction.Remove(updateToken);
    updateToken = 0;
    isAnimating = false;
    // The callback is moved out and the state cleared first, so a callback that starts a new
    // animation does not have it wiped here.
    auto callback = std::move(cachedCompleteCallback);
    cachedCompleteCallback = nullptr;
    // The callback may free this object, so it runs last.
    if (complete && callback) callback();
}
