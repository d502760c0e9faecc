/*
 * Remembers when and where the pointer went down, and judges the straight line from there to the
 * release point; the path between them is not looked at. The hook fires only if time, length and
 * angle all pass.
 */
#include "game/camera/SwipeDetector.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/merge/ScreenHelper.h"

namespace Zelk::General {

glm::vec3 SwipeEventParameters::SwipeDirection() const {
    return engine::SafeNormalize(swipeDirection);
}

void SwipeDetector::OnTouchStart() {
    touchDownStartedTime = engine::Time::TimeSinceStart();
    touchDownPosition = engine::Input::PrimaryPointer().position;
}

void SwipeDetector::OnUpdate() {
    const engine::PointerState pointer = engine::Input::PrimaryPointer();
    // Handled before the release, so a press and release within one frame are measured from that
    // very press.
    if (pointer.pressedThisFrame) OnTouchStart();
    if (!pointer.releasedThisFrame) return;
    const glm::vec2 delta = pointer.position - touchDownPosition;
    const float inches = ScreenHelper::ConvertPixelsToInches(glm::length(delta));
    const float seconds = engine::Time::TimeSinceStart() - touchDownStartedTime;
    // For a swipe along x with 20 degrees allowed, a move of (100, 30) pixels is about 17 degrees
    // off and passes, while (100, 40) is about 22 and does not.
    const glm::vec3 along = engine::SafeNormalize(glm::vec3(delta, 0.0f));
    if (seconds < swipeEventParameters.CompleteWithinTimeFrame() &&
        inches > swipeEventParameters.MinDistanceInInches() &&
        engine::Angle(swipeEventParameters.SwipeDirection(), along) <
            swipeEventParameters.AngleAccuracyThreshold())
        swipeCompleteEvent.Invoke();
}

}  // namespace Zelk::General
