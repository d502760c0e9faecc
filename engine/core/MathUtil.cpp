/*
 * Scalar, angle and vector helpers built on a few shared pieces: Repeat underlies the angle
 * functions, and the squared-length floor guards normalizing and projecting. Degenerate input such
 * as an empty range or a zero vector gets a defined result instead of a division by zero. The
 * functions keep no state; SmoothDamp's velocity lives with the caller, who passes the same
 * variable on each step.
 */
#include "engine/core/MathUtil.h"

namespace engine {

namespace {
// Below this squared length (units^2) a vector has no usable direction.
constexpr float MinSqrLength = 1e-15f;

// Shortest smoothing time in seconds; zero would make the spring infinitely stiff.
constexpr float MinSmoothTime = 1e-4f;

// Polynomial stand-in for exp(-x): within 0.2% for x <= 1, i.e. frame steps up to half the smoothing time.
float SpringDecay(float x) {
    // For x >= 0 the result stays within [0, 1], so a long frame damps harder rather than blowing
    // up.
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // Also works for a descending range: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    // Written as a negation so that a NaN length is caught too.
    if (!(length > 0.0f)) return 0.0f;
    // floor rounds down, not toward zero, so negatives wrap upward: t = -1, length = 360 gives -1
    // + 360 = 359.
    float result = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t; that is the same point as 0.
    if (result >= length || result < 0.0f) return 0.0f;
    return result;
}

float PingPong(float t, float length) {
    float wrapped = Repeat(t, length * 2.0f);
    // With t = 5 and length = 3, wrapped is 5 and the result is 3 - 2 = 1, on the way back down.
    return length - std::fabs(wrapped - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Returns target as given, while the step below is relative to current and is not wrapped: 350
    // toward 10 by 5 gives 355, but by 30 gives 10. A negative maxDelta fails this test and moves
    // away.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // A zero, negative or NaN step leaves both the value and the velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(MinSmoothTime, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = SpringDecay(omega * deltaTime);

    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed. With smoothTime 1 and maxSpeed 2, going from 0 to 10
    // clamps change from -10 to -2, so the spring aims at 2 during this step.
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    // Continuing that example from rest with deltaTime 0.5: omega is 2, decay about 0.368, temp
    // -2, the new velocity about 1.47 and output 2 - 4 * 0.368, about 0.53.
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Surplus velocity can carry the value onto or past the target; settle there instead of
    // oscillating. Starting exactly on the target counts too, or leftover velocity would push it off.
    if ((originalTarget - current) * (output - originalTarget) >= 0.0f) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta) {
    glm::vec2 delta = target - current;
    float sqrDistance = glm::dot(delta, delta);
    // The zero test prevents a division by zero below. The sign test is needed because squaring
    // would make a negative step, which moves away, look like a positive one.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    glm::vec3 delta = target - current;
    float sqrDistance = glm::dot(delta, delta);
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

glm::vec2 ClampMagnitude(const glm::vec2& vector, float maxLength) {
    float sqrLength = glm::dot(vector, vector);
    // A zero vector always returns here, before the division. Otherwise (3, 4) limited to 2 is
    // scaled by 2 / 5 to (1.2, 1.6).
    if (sqrLength <= maxLength * maxLength) return vector;
    return vector * (maxLength / std::sqrt(sqrLength));
}

glm::vec3 ClampMagnitude(const glm::vec3& vector, float maxLength) {
    float sqrLength = glm::dot(vector, vector);
    if (sqrLength <= maxLength * maxLength) return vector;
    return vector * (maxLength / std::sqrt(sqrLength));
}

glm::vec3 SafeNormalize(const glm::vec3& vector) {
    float sqrLength = glm::dot(vector, vector);
    // Returns exact zero, so callers can detect the failure with a plain comparison.
    if (sqrLength < MinSqrLength) return glm::vec3(0.0f);
    return vector / std::sqrt(sqrLength);
}

glm::vec3 Project(const glm::vec3& vector, const glm::vec3& onNormal) {
    float sqrLength = glm::dot(onNormal, onNormal);
    if (sqrLength < MinSqrLength) return glm::vec3(0.0f);
    // Dividing by the squared length cancels the normal's own length: (3, 4, 0) onto (2, 0, 0)
    // gives 6 / 4 * 2 = 3 along X.
    return onNormal * (glm::dot(vector, onNormal) / sqrLength);
}

glm::vec3 ProjectOnPlane(const glm::vec3& vector, const glm::vec3& planeNormal) {
    // A degenerate normal projects to zero, so vector comes back unchanged.
    return vector - Project(vector, planeNormal);
}

float Angle(const glm::vec2& from, const glm::vec2& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly outside [-1, 1], where acos returns NaN.
    return std::acos(Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)) * Rad2Deg;
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    return std::acos(Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)) * Rad2Deg;
}

float SignedAngle(const glm::vec2& from, const glm::vec2& to) {
    float cross = from.x * to.y - from.y * to.x;
    // Sign(0) is 1, so exactly opposite vectors give +180.
    return Angle(from, to) * Sign(cross);
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    // Only the sign of turn is used, so axis need not be unit length.
    float turn = glm::dot(axis, glm::cross(from, to));
    return Angle(from, to) * Sign(turn);
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(MinSmoothTime, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = SpringDecay(omega * deltaTime);

    // Clamps the whole vector rather than each component, which keeps the direction toward the
    // target.
    glm::vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    glm::vec3 clampedTarget = current - change;

    glm::vec3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    glm::vec3 output = clampedTarget + (change + temp) * decay;

    // True once output reaches or crosses the plane through target perpendicular to the path, and
    // also when current already equals target.
    if (glm::dot(target - current, output - target) >= 0.0f) {
        output = target;
        currentVelocity = glm::vec3(0.0f);
    }
    return output;
}

}  // namespace engine
