#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Zelk::General {

// Jitters its object's local position round where it stood with smooth noise, for a while or until
// told to stop; stopping puts the object back.
class ShakeTransform : public engine::Behaviour {
public:
    float speed = 1.0f;  // noise periods per second, roughly
    bool randomiseOffsetsOnAwake = true;
    glm::vec3 coordinateTimeOffsets{0.0f};     // seconds into the noise, per axis
    glm::vec3 coordinateShakeStrengths{0.1f};  // the widest swing per axis, in local units
    bool shakeIndefinitely = false;
    float shakeTime = 0.25f;  // seconds of scaled time; about 0 shakes until stopped
    float shakeTimer = 0.0f;
    glm::vec3 startShakePosition{0.0f};
    bool hasShookAtLeastOnce = false;

    void EnableShake(bool enable);
    // A shake of shakeTime seconds from the object's present place; a shake already running restarts
    // its time and keeps its centre.
    void Shake() { EnableShake(true); }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    bool applyingEnable = false;
};

}  // namespace Zelk::General
