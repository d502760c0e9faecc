#pragma once

#include <deque>
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/presentation/BezierCurve.h"

// One straight piece of a cut-up curve, walked by distance.
struct PathSegement {
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    float length = 1.0f;       // world units; 1 until computed
    float currentDist = 0.0f;  // walked so far

    PathSegement() = default;
    PathSegement(const glm::vec3& from, const glm::vec3& to);
    // True with position at the end and the excess as remainder once the walk passes the end.
    bool Traverse(float distance, glm::vec3& position, float& remainder);
};

// A Bezier curve cut into 4 straight segments per world unit between its end points.
class BezierPath {
public:
    BezierPath() = default;
    BezierPath(const BezierPoint& start, const BezierPoint& end);
    BezierPath(const BezierHolder& start, const BezierHolder& end);
    BezierPath(const TempBezier& start, const TempBezier& end);
    BezierPath(const glm::vec3& startPoint, const glm::vec3& startHandle, const glm::vec3& endPoint);
    BezierPath(const TempBezier& start, const glm::vec3& endPoint);

    // True only once the last segment is finished; a path with no segments is finished at the origin.
    bool TraversePath(float distance, glm::vec3& position);

    std::size_t QueuedSegments() const { return pathSegements.size(); }
    const std::optional<PathSegement>& CurrentSegment() const { return currentSegment; }

private:
    void Build(float straightDistance, const std::function<glm::vec3(float)>& curve);

    std::deque<PathSegement> pathSegements;
    std::optional<PathSegement> currentSegment;
};

// Walks its object's path at a speed that grows every frame, then destroys its own object.
class BezierAutoPath : public engine::Behaviour {
public:
    void Setup(BezierPath path, float speed, std::function<void(glm::vec3)> setPosition,
               std::function<void()> onComplete);
    void AutoResolve();

protected:
    void OnUpdate() override;

private:
    std::optional<BezierPath> path;
    float speed = 0.0f;  // world units per second
    std::function<void(glm::vec3)> setPosition;
    std::function<void()> onComplete;
};
