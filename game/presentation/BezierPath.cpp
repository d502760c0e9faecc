/*
 * Cuts a Bezier curve into short straight segments and walks them by distance, which keeps the
 * pace even where stepping the curve's own t would not. Build queues the segments and takes the
 * first as current; TraversePath uses them up from the front, so a path can be walked only once.
 * BezierAutoPath drives such a walk frame by frame and hands each position to a callback.
 */
#include "game/presentation/BezierPath.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

PathSegement::PathSegement(const glm::vec3& from, const glm::vec3& to)
    : start(from), end(to), length(glm::distance(from, to)) {}

// Stopping exactly on the end does not count as finished, since the test is strict. With length 2
// and 1.5 walked, a step of 1 gives the end and a remainder of 0.5.
bool PathSegement::Traverse(float distance, glm::vec3& position, float& remainder) {
    if (currentDist + distance > length) {
        position = end;
        remainder = currentDist + distance - length;
        return true;
    }
    currentDist += distance;
    // A segment of no length gets here on a zero step; it counts as fully walked instead of
    // dividing by zero.
    const float along = length > 0.0f ? glm::clamp(currentDist / length, 0.0f, 1.0f) : 1.0f;
    position = start + (end - start) * along;
    remainder = 0.0f;
    return false;
}

void BezierPath::Build(float straightDistance, const std::function<glm::vec3(float)>& curve) {
    // A straight distance of 2.1 gives ceil(8.4) = 9 segments. Bends are not counted, so a
    // strongly curved path has longer segments.
    const int count = static_cast<int>(std::ceil(straightDistance * 4.0f));
    for (int i = 0; i < count; ++i) {
        const float from = static_cast<float>(i) / static_cast<float>(count);
        const float to = static_cast<float>(i + 1) / static_cast<float>(count);
        pathSegements.emplace_back(curve(from), curve(to));
    }
    if (!pathSegements.empty()) {
        currentSegment = pathSegements.front();
        pathSegements.pop_front();
    }
}

BezierPath::BezierPath(const BezierPoint& start, const BezierPoint& end) {
    const glm::vec3 p0 = start.Point(), p1 = start.Handle(), p2 = end.Handle(), p3 = end.Point();
    Build(glm::distance(p0, p3), [&](float t) { return BezierCurve::GetCubicBezier(t, p0, p1, p2, p3); });
}

BezierPath::BezierPath(const BezierHolder& start, const BezierHolder& end)
    : BezierPath(TempBezier(start.Point(), start.Handle()), TempBezier(end.Point(), end.Handle())) {}

BezierPath::BezierPath(const TempBezier& start, const TempBezier& end)
    : BezierPath(start.point, start.handle, end.point) {}

BezierPath::BezierPath(const glm::vec3& startPoint, const glm::vec3& startHandle, const glm::vec3& endPoint) {
    Build(glm::distance(startPoint, endPoint),
          [&](float t) { return BezierCurve::GetBezier(t, startPoint, startHandle, endPoint); });
}

BezierPath::BezierPath(const TempBezier& start, const glm::vec3& endPoint)
    : BezierPath(start.point, start.handle, endPoint) {}

bool BezierPath::TraversePath(float distance, glm::vec3& position) {
    if (!currentSegment) {
        position = glm::vec3(0.0f);
        return true;
    }
    float remainder = distance;
    while (true) {
        float excess = 0.0f;
        const bool finished = currentSegment->Traverse(remainder, position, excess);
        if (!finished) return false;
        if (pathSegements.empty()) return true;
        currentSegment = pathSegements.front();
        pathSegements.pop_front();
        // Carries the overshoot into the next segment, so a long frame can cross several without
        // losing distance.
        remainder = excess;
    }
}

void BezierAutoPath::Setup(BezierPath newPath, float newSpeed, std::function<void(glm::vec3)> positionSetter,
                           std::function<void()> completion) {
    path = std::move(newPath);
    speed = newSpeed;
    setPosition = std::move(positionSetter);
    onComplete = std::move(completion);
}

// Ends the walk early: completion is reported without moving the position to the path's end.
void BezierAutoPath::AutoResolve() {
    if (onComplete) onComplete();
    engine::Destroy(&GetGameObject());
}

void BezierAutoPath::OnUpdate() {
    if (!path) return;
    const float dt = engine::Time::DeltaTime();
    glm::vec3 position(0.0f);
    const bool finished = path->TraversePath(speed * dt, position);
    // Raised after the step, so the first frame moves at the speed given to Setup; 2 becomes 2.2
    // after a frame of 0.1 seconds.
    speed *= 1.0f + dt;
    if (setPosition) setPosition(position);
    if (finished) {
        // With the path cleared first, a further OnUpdate returns at once and does not report
        // completion again.
        path.reset();
        if (onComplete) onComplete();
        engine::Destroy(&GetGameObject());
    }
}
