/*
 * Offsets an object's local position each frame by smooth noise around a remembered centre.
 * EnableShake records that centre, arms the timer and switches the behaviour on; OnUpdate jitters
 * and counts down, then calls EnableShake again to stop. Stopping from either side, by call or by
 * outside disabling, writes the centre back.
 */
#include "game/presentation/ShakeTransform.h"

#include <glm/gtc/noise.hpp>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Zelk::General {

namespace {
// Two-dimensional Perlin noise mapped from about -1..1 into 0..1.
float Noise01(float x, float y) {
    return glm::clamp(glm::perlin(glm::vec2(x, y)) * 0.5f + 0.5f, 0.0f, 1.0f);
}
}  // namespace

void ShakeTransform::OnCreate() {
    EnableShake(shakeIndefinitely);
    if (randomiseOffsetsOnAwake) {
        auto& random = engine::Random::Global();
        for (int axis = 0; axis < 3; ++axis) coordinateTimeOffsets[axis] = random.Range(0.0f, 10.0f);
    }
}

// applyingEnable tells OnDisable that the switch came from here, so only this method restores the
// position.
void ShakeTransform::EnableShake(bool enable) {
    applyingEnable = true;
    if (enable) {
        // Captured only when not already running, since the present position of a running shake is
        // a jittered one and would make the centre drift.
        if (!Enabled()) startShakePosition = GetTransform().LocalPosition();
        hasShookAtLeastOnce = true;
        shakeTimer = shakeTime;
        SetEnabled(true);
    } else {
        SetEnabled(false);
        if (hasShookAtLeastOnce) GetTransform().SetLocalPosition(startShakePosition);
    }
    applyingEnable = false;
}

void ShakeTransform::OnDisable() {
    // Switched off from outside: the same as being told to stop.
    if (!applyingEnable && hasShookAtLeastOnce) GetTransform().SetLocalPosition(startShakePosition);
}

void ShakeTransform::OnUpdate() {
    const float t = engine::Time::TimeSinceStart() * speed;
    glm::vec3 at = startShakePosition;
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis reads the same noise along its diagonal, so equal offsets would move the axes
        // together.
        const float u = t + coordinateTimeOffsets[axis];
        // Subtracting 0.5 centres the swing: a strength of 0.1 gives at most 0.05 either way.
        at[axis] += (Noise01(u, u) - 0.5f) * coordinateShakeStrengths[axis];
    }
    GetTransform().SetLocalPosition(at);
    if (shakeIndefinitely || std::abs(shakeTime) < 1e-5f) return;
    shakeTimer -= engine::Time::DeltaTime();
    // Runs after the jittered position is written, so the centre is what remains.
    if (shakeTimer <= 0.0f) EnableShake(false);
}

}  // namespace Zelk::General
