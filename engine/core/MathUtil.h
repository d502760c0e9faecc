#pragma once

#include <glm/glm.hpp>

#include <cmath>
#include <limits>

namespace engine {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
// Machine epsilon of float, not the smallest denormal: used as the absolute floor of "near zero"
// so results like sin(Pi) still compare equal to 0.
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// ---- Scalars ------------------------------------------------------------------------------------

inline float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
inline int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
inline float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where value sits between a and b, clamped to [0, 1]; 0 for an empty range rather than a NaN.
float InverseLerp(float a, float b, float value);

// 1 for zero, so a result can always be used as a direction.
inline float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

// True when a and b differ by less than one part in a million, or by less than 8 epsilon near zero.
inline bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
}

// Steps current toward target by at most maxDelta and never past it; a negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);

// t wrapped into [0, length); 0 for a non-positive length.
float Repeat(float t, float length);
// t bounced back and forth across [0, length].
float PingPong(float t, float length);

// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Angles in degrees; both take the short way round the circle.
float MoveTowardsAngle(float current, float target, float maxDelta);
float LerpAngle(float a, float b, float t);

// Eases from -> to with zero slope at both ends; t is clamped to [0, 1].
float SmoothStep(float from, float to, float t);

// Critically damped spring toward target that arrives in roughly smoothTime seconds. currentVelocity
// (units per second) carries state between calls; maxSpeed caps the speed in units per second.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// ---- Vectors ------------------------------------------------------------------------------------

inline glm::vec2 Vec2Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline glm::vec3 Vec3Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);

glm::vec2 ClampMagnitude(const glm::vec2& vector, float maxLength);
glm::vec3 ClampMagnitude(const glm::vec3& vector, float maxLength);

// Unit-length copy, or zero for vectors too short to have a meaningful direction.
glm::vec3 SafeNormalize(const glm::vec3& vector);

// Projection of vector onto the line along onNormal (which need not be unit length); zero for a
// degenerate normal.
glm::vec3 Project(const glm::vec3& vector, const glm::vec3& onNormal);
// vector with its component along planeNormal removed.
glm::vec3 ProjectOnPlane(const glm::vec3& vector, const glm::vec3& planeNormal);
// Mirror of inDirection off a surface with unit normal inNormal.
inline glm::vec3 Reflect(const glm::vec3& inDirection, const glm::vec3& inNormal) {
    return inDirection - 2.0f * glm::dot(inNormal, inDirection) * inNormal;
}

// Unsigned angle between two directions in degrees, [0, 180]; 0 if either is (near) zero.
float Angle(const glm::vec2& from, const glm::vec2& to);
float Angle(const glm::vec3& from, const glm::vec3& to);
// Angle in degrees, positive when turning from -> to is a positive rotation about +Z (2D: from +X
// toward +Y), or about axis in 3D.
float SignedAngle(const glm::vec2& from, const glm::vec2& to);
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

// The same spring as the scalar SmoothDamp; maxSpeed caps the speed along the path to target.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime);

}  // namespace engine
