#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BezierPoint;

// A control point and its handle, by value.
struct TempBezier {
    glm::vec3 point{0.0f};
    glm::vec3 handle{0.0f};

    TempBezier() = default;
    TempBezier(const glm::vec3& p, const glm::vec3& h) : point(p), handle(h) {}
    explicit TempBezier(const BezierPoint& source);
};

// A control point whose handle lies at an angle (degrees, turning from +y toward +x in the x-y plane)
// and a distance from it.
class BezierHolder {
public:
    BezierHolder(const glm::vec3& position, float angleDegrees, float distance);
    const glm::vec3& Point() const { return point; }
    const glm::vec3& Handle() const { return handle; }

private:
    glm::vec3 point{0.0f};
    glm::vec3 handle{0.0f};
};

// A control point in the scene: the object's own position, with a handle object.
class BezierPoint : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> handle;

    glm::vec3 Point() const;
    glm::vec3 Handle() const;
    void SetHandle(const glm::vec3& position);
};

// Bezier evaluation; t is not clamped, so values outside 0..1 extrapolate.
class BezierCurve {
public:
    static glm::vec3 GetBezier(float t, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2);
    static glm::vec3 GetCubicBezier(float t, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                    const glm::vec3& p3);
    // Cubic through both points and both handles.
    static glm::vec3 InterpolatePos(const BezierPoint& start, const BezierPoint& end, float t);
    // Quadratic: start point, start handle, end point; the end's handle plays no part.
    static glm::vec3 InterpolatePos(const TempBezier& start, const TempBezier& end, float t);
    static glm::vec3 InterpolatePos(const BezierHolder& start, const BezierHolder& end, float t);
};

namespace Zelk::Helper {
class Vector3Helper {
public:
    // Where value projects onto the line a->b: 0 at a, 1 at b, not clamped.
    static float InverseLerp(const glm::vec3& a, const glm::vec3& b, const glm::vec3& value);
};
}  // namespace Zelk::Helper
