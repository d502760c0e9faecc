/*
 * Evaluates quadratic and cubic Bezier curves and supplies their control points as live scene
 * objects, as plain copies or as points built from an angle. A BezierPoint is read again at every
 * call, so moving its object or handle reshapes the curve, while TempBezier and BezierHolder do
 * not follow the scene.
 */
#include "game/presentation/BezierCurve.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

TempBezier::TempBezier(const BezierPoint& source) : point(source.Point()), handle(source.Handle()) {}

// Sine feeds x and cosine feeds y: at the origin, 90 degrees and distance 2 put the handle at
// about (2, 0, 0).
BezierHolder::BezierHolder(const glm::vec3& position, float angleDegrees, float distance)
    : point(position),
      handle(position +
             glm::vec3(std::sin(glm::radians(angleDegrees)), std::cos(glm::radians(angleDegrees)), 0.0f) *
                 distance) {}

glm::vec3 BezierPoint::Point() const {
    return GetTransform().Position();
}

// With no handle object the point stands in for it, so the curve is not pulled toward the origin.
glm::vec3 BezierPoint::Handle() const {
    auto* object = handle.Get();
    return object ? object->GetTransform().Position() : Point();
}

void BezierPoint::SetHandle(const glm::vec3& position) {
    if (auto* object = handle.Get()) object->GetTransform().SetPosition(position);
}

glm::vec3 BezierCurve::GetBezier(float t, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

glm::vec3 BezierCurve::GetCubicBezier(float t, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                      const glm::vec3& p3) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

glm::vec3 BezierCurve::InterpolatePos(const BezierPoint& start, const BezierPoint& end, float t) {
    return GetCubicBezier(t, start.Point(), start.Handle(), end.Handle(), end.Point());
}

glm::vec3 BezierCurve::InterpolatePos(const TempBezier& start, const TempBezier& end, float t) {
    return GetBezier(t, start.point, start.handle, end.point);
}

glm::vec3 BezierCurve::InterpolatePos(const BezierHolder& start, const BezierHolder& end, float t) {
    return GetBezier(t, start.Point(), start.Handle(), end.Point());
}

namespace Zelk::Helper {
float Vector3Helper::InverseLerp(const glm::vec3& a, const glm::vec3& b, const glm::vec3& value) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Coinciding ends would divide zero by zero and give NaN.
    if (lengthSquared == 0.0f) return 0.0f;
    // For a = (0,0,0), b = (4,0,0) and value = (1,3,0) this is 4 / 16 = 0.25; the sideways 3 drops
    // out.
    return glm::dot(value - a, ab) / lengthSquared;
}
}  // namespace Zelk::Helper
