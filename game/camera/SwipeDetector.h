#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"

namespace Zelk::General {

// What counts as a swipe: its direction on the screen (y up), how quickly (seconds) and how far
// (inches) it must go, and how far off the direction (degrees) it may stray. All limits are strict.
class SwipeEventParameters {
public:
    glm::vec3 swipeDirection{1.0f, 0.0f, 0.0f};
    float completeWithinTimeFrame = 0.5f;
    float minDistanceInInches = 2.0f;
    float angleAccuracyThreshold = 20.0f;

    SwipeEventParameters() = default;
    SwipeEventParameters(const glm::vec3& direction, float withinSeconds, float minInches, float degrees)
        : swipeDirection(direction),
          completeWithinTimeFrame(withinSeconds),
          minDistanceInInches(minInches),
          angleAccuracyThreshold(degrees) {}

    glm::vec3 SwipeDirection() const;
    float CompleteWithinTimeFrame() const { return completeWithinTimeFrame; }
    float MinDistanceInInches() const { return minDistanceInInches; }
    float AngleAccuracyThreshold() const { return angleAccuracyThreshold; }
};

// Tells its hook when the pointer is pressed and released as a swipe of the given kind.
class SwipeDetector : public engine::Behaviour {
public:
    SwipeEventParameters swipeEventParameters;
    engine::Hook<> swipeCompleteEvent;

    float TouchDownStartedTime() const { return touchDownStartedTime; }
    glm::vec2 TouchDownPosition() const { return touchDownPosition; }
    // The press step, for callers that saw the press themselves.
    void OnTouchStart();

protected:
    void OnUpdate() override;

private:
    float touchDownStartedTime = 0.0f;  // seconds of game time
    glm::vec2 touchDownPosition{0.0f};  // pixels
};

}  // namespace Zelk::General
