#pragma once

#include <glm/glm.hpp>

namespace engine {

// Half-line from an origin along a unit direction.
class Ray {
public:
    Ray() = default;
    // direction is normalised here; a zero direction stays zero.
    Ray(const glm::vec3& origin, const glm::vec3& direction);

    const glm::vec3& Origin() const { return origin; }
    const glm::vec3& Direction() const { return direction; }
    void SetOrigin(const glm::vec3& value) { origin = value; }
    void SetDirection(const glm::vec3& value);

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// The points p with dot(Normal(), p) + Distance() == 0; the normal is unit length and points to
// the positive side.
class Plane {
public:
    Plane() = default;
    // normal is normalised; distance is taken as already measured along the unit normal.
    Plane(const glm::vec3& normal, float distance);
    Plane(const glm::vec3& normal, const glm::vec3& pointOnPlane);
    // Normal along cross(b - a, c - a); zero (a plane matching nothing) for collinear points.
    Plane(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

    const glm::vec3& Normal() const { return normal; }
    float Distance() const { return distance; }
    Plane Flipped() const { return Plane(-normal, -distance); }

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const glm::vec3& point) const { return glm::dot(normal, point) + distance; }
    // True on the positive side; points on the plane count as negative.
    bool GetSide(const glm::vec3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const glm::vec3& a, const glm::vec3& b) const { return GetSide(a) == GetSide(b); }
    glm::vec3 ClosestPointOnPlane(const glm::vec3& point) const {
        return point - normal * GetDistanceToPoint(point);
    }

    // Distance along the ray to the plane in enter. False when the ray runs parallel to the plane
    // (enter = 0) or the plane lies behind its origin (enter < 0).
    bool Raycast(const Ray& ray, float& enter) const;

private:
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};

// Axis-aligned rectangle from (x, y) spanning width and height; covers [XMin, XMax) x [YMin, YMax).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Position() const { return {x, y}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 Min() const { return {XMin(), YMin()}; }
    glm::vec2 Max() const { return {XMax(), YMax()}; }

    // Half-open so that rectangles tiling a region claim each point exactly once.
    bool Contains(const glm::vec2& point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    // Shared edges alone do not count as overlap.
    bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() &&
               other.YMin() < YMax();
    }

    // (0, 0) is the min corner and (1, 1) the max corner; both clamp to the rectangle.
    static glm::vec2 NormalizedToPoint(const Rect& rect, const glm::vec2& normalized);
    static glm::vec2 PointToNormalized(const Rect& rect, const glm::vec2& point);

    bool operator==(const Rect&) const = default;
};

}  // namespace engine
