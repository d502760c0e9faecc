#include "engine/core/Quaternion.h"

#include "engine/core/MathUtil.h"

#include <cmath>

namespace engine {

namespace {
// Below this |dot| gap two unit directions count as parallel for building a basis.
constexpr float ParallelTolerance = 1e-6f;

// Cosine of the pitch below which yaw and roll are merged (within about 6e-5 degrees of straight up
// or down); dropping the roll there costs no more than that angle, below float rotation precision.
constexpr double GimbalCosine = 1e-6;

float WrapDegrees(double degrees) {
    return Repeat(static_cast<float>(degrees), 360.0f);
}
}  // namespace

glm::quat FromEuler(const glm::vec3& degrees) {
    glm::quat yaw = glm::angleAxis(degrees.y * Deg2Rad, VecUp);
    glm::quat pitch = glm::angleAxis(degrees.x * Deg2Rad, VecRight);
    glm::quat roll = glm::angleAxis(degrees.z * Deg2Rad, VecForward);
    return yaw * pitch * roll;
}

glm::vec3 ToEuler(const glm::quat& rotation) {
    double x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    // Entries (row, column) of |q|^2 * R with R = Ry * Rx * Rz, in the homogeneous form so a float
    // quaternion that is not quite unit length stays exact; every angle below is a ratio of two of them.
    // R12 = -sin(pitch); R10, R11 = cos(pitch) * (sin, cos)(roll); R02, R22 = cos(pitch) * (sin, cos)(yaw).
    double ww = w * w, xx = x * x, yy = y * y, zz = z * z;
    double m12 = 2.0 * (y * z - w * x);
    double m10 = 2.0 * (x * y + w * z);
    double m11 = ww - xx + yy - zz;
    double m02 = 2.0 * (x * z + w * y);
    double m22 = ww - xx - yy + zz;

    double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    double pitch = std::atan2(-m12, cosPitch);
    double yaw;
    double roll;
    if (cosPitch > GimbalCosine * (ww + xx + yy + zz)) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: only yaw - roll (or yaw + roll) is defined, so roll takes 0
        // and yaw comes from where +X ends up: R00 = cos(yaw), R20 = -sin(yaw).
        double m00 = ww + xx - yy - zz;
        double m20 = 2.0 * (x * z - w * y);
        yaw = std::atan2(-m20, m00);
        roll = 0.0;
    }
    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(pitch * toDegrees), WrapDegrees(yaw * toDegrees), WrapDegrees(roll * toDegrees)};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    glm::vec3 unit = SafeNormalize(axis);
    if (unit == glm::vec3(0.0f)) return IdentityRotation();
    return glm::angleAxis(degrees * Deg2Rad, unit);
}

void ToAngleAxis(const glm::quat& rotation, float& degrees, glm::vec3& axis) {
    glm::quat q = Normalize(rotation);
    glm::vec3 imaginary(q.x, q.y, q.z);
    float sinHalf = glm::length(imaginary);
    degrees = Repeat(2.0f * std::atan2(sinHalf, q.w) * Rad2Deg, 360.0f);
    axis = sinHalf > 1e-7f ? imaginary / sinHalf : VecRight;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = SafeNormalize(forward);
    if (f == glm::vec3(0.0f)) return IdentityRotation();
    glm::vec3 right = glm::cross(up, f);
    float rightLength = glm::length(right);
    if (rightLength <= ParallelTolerance * glm::length(up)) return FromToRotation(VecForward, f);
    right /= rightLength;
    glm::vec3 trueUp = glm::cross(f, right);
    return Normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 a = SafeNormalize(from);
    glm::vec3 b = SafeNormalize(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) return IdentityRotation();
    float cosine = glm::dot(a, b);
    if (cosine >= 1.0f - ParallelTolerance) return IdentityRotation();
    if (cosine <= -1.0f + ParallelTolerance) {
        // Opposite directions: any axis perpendicular to a gives a half turn.
        glm::vec3 axis = glm::cross(VecRight, a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(VecUp, a);
        return glm::angleAxis(Pi, glm::normalize(axis));
    }
    glm::vec3 axis = glm::cross(a, b);
    return Normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat end = b;
    float cosine = glm::dot(a, b);
    // q and -q are the same rotation; pick the one on a's side so the path is the short one.
    if (cosine < 0.0f) {
        end = -end;
        cosine = -cosine;
    }
    if (cosine > 0.9995f) return Normalize(a + (end - a) * t);
    float theta = std::acos(cosine);
    float sinTheta = std::sin(theta);
    float weightA = std::sin((1.0f - t) * theta) / sinTheta;
    float weightB = std::sin(t * theta) / sinTheta;
    return Normalize(a * weightA + end * weightB);
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // atan2 of the relative rotation stays precise for tiny angles where acos(dot) does not.
    glm::quat relative = glm::conjugate(a) * b;
    float sinHalf = glm::length(glm::vec3(relative.x, relative.y, relative.z));
    return 2.0f * std::atan2(sinHalf, std::fabs(relative.w)) * Rad2Deg;
}

glm::quat Inverse(const glm::quat& rotation) {
    return glm::inverse(rotation);
}

glm::quat Normalize(const glm::quat& rotation) {
    float length = glm::length(rotation);
    if (length < 1e-12f) return IdentityRotation();
    return rotation / length;
}

}  // namespace engine
