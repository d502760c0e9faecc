#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Layers.h"

namespace engine {
class Camera;
}

namespace Merge {

// Spins the item preview: a slow idle turn, a horizontal drag that turns it by hand, and a flick that
// spins it fast and then eases back to the idle speed.
class MergeItemPreviewSpinController : public engine::Behaviour {
public:
    enum class State { WaitingForTouch = 0, ManuallySpinning = 1 };

    // One drag sample: when it was taken and the angle the drag had reached.
    struct RotationKeyframe {
        float time = 0.0f;   // seconds, scaled game time
        float angle = 0.0f;  // degrees from the rotation at the press
    };

    // Samples further back than this before the release do not count towards the flick.
    static constexpr float FlickWindow = 0.15f;      // seconds
    static constexpr float InputRayLength = 100.0f;  // world units

    // Tuning fields.
    float idleSpinSpeed = 20.0f;              // degrees per second
    float inchesForFullSpin = 2.5f;           // horizontal drag for one full turn
    float accelerateStrength = 0.1f;          // flick angular speed to spin speed
    float deccelerateStrength = 0.6f;         // per second; how fast a flick eases back to the idle speed
    float maxAccelerationValue = 2160.0f;     // degrees per second; the fastest a flick spins
    engine::Ref<engine::Camera> inputCamera;  // a press is cast along this view's ray
    engine::LayerMask inputLayerMask;         // the preview's layers; a press must hit one

    glm::vec2 TouchDownPos() const { return touchDownPos; }
    glm::quat TouchDownRotation() const { return touchDownRotation; }
    float CurrentSpinSpeed() const { return currentSpinSpeed; }
    State CurrentState() const { return currentState; }
    // Newest last.
    const std::vector<RotationKeyframe>& RotationAccelerationKeyframes() const {
        return rotationAccelerationKeyframes;
    }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool PressHitsPreview(const glm::vec2& pointer) const;
    void IdleSpin(float deltaTime);
    void Flick(float deltaTime);
    void Drag(const glm::vec2& pointer);

    glm::vec2 touchDownPos{0.0f};
    glm::quat touchDownRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float currentSpinSpeed = 0.0f;
    State currentState = State::WaitingForTouch;
    std::vector<RotationKeyframe> rotationAccelerationKeyframes;  // used as a stack
};

}  // namespace Merge
