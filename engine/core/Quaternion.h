#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Axes of the engine: +X right, +Y up, +Z forward. Euler angles are degrees about X (pitch),
// Y (yaw) and Z (roll), applied roll first, then pitch, then yaw: q = qY * qX * qZ.

inline constexpr glm::vec3 VecRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 VecUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 VecForward{0.0f, 0.0f, 1.0f};

inline glm::quat IdentityRotation() {
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::quat FromEuler(const glm::vec3& degrees);
inline glm::quat FromEuler(float x, float y, float z) {
    return FromEuler(glm::vec3(x, y, z));
}
// Each angle in [0, 360). Pitch stays within [0, 90] or [270, 360); at +-90 pitch the roll is 0 and
// the yaw carries the whole turn.
glm::vec3 ToEuler(const glm::quat& rotation);

// Rotation of degrees about axis (need not be unit length); identity for a zero axis.
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Recovers angle in degrees [0, 360) and the unit axis; the axis is +X for the identity.
void ToAngleAxis(const glm::quat& rotation, float& degrees, glm::vec3& axis);

// Rotation taking +Z to forward and +Y as close to up as possible. Identity for a zero forward; the
// shortest arc from +Z when forward is parallel to up.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = VecUp);
// Shortest-arc rotation taking direction from to direction to.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

// Both take the short way round; Slerp clamps t to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// Turns from toward to by at most maxDegrees without overshooting; negative maxDegrees turns away.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// Smallest angle in degrees [0, 180] that turns a into b.
float Angle(const glm::quat& a, const glm::quat& b);
glm::quat Inverse(const glm::quat& rotation);
// Unit-length copy; identity for a zero quaternion.
glm::quat Normalize(const glm::quat& rotation);

inline glm::vec3 Forward(const glm::quat& rotation) {
    return rotation * VecForward;
}
inline glm::vec3 Up(const glm::quat& rotation) {
    return rotation * VecUp;
}
inline glm::vec3 Right(const glm::quat& rotation) {
    return rotation * VecRight;
}

}  // namespace engine
