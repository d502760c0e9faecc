/*
 * Maps points between the screen and the plane of a UI rectangle, in both directions. The
 * screen-to-rectangle tests build on one another: a sight ray meets the plane in world space, the
 * hit is moved into local space, and that is compared with the rectangle's bounds. These refresh
 * the element's layout first, while RayHitsRectangle uses the placement as it stands and solves
 * the hit from the matrix columns. Overloads without a camera look it up through CameraFor and
 * forward.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float OverlayRayReach = 10000.0f;  // pixels
}  // namespace

Camera* RectTransformUtility::CameraFor(const RectTransform& rect) {
    Canvas* canvas = rect.GetCanvas();
    // The root canvas is asked, so an element under a nested canvas is seen through the same
    // camera as the rest of its tree.
    return canvas ? canvas->RootCanvas().EventCamera() : nullptr;
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    if (!camera) return {world.x, world.y};
    // The depth is dropped here, so the result alone doesn't tell whether the point lies in front
    // of the camera.
    glm::vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, const glm::vec2& screen,
                                                              const Camera* camera, glm::vec3& world) {
    // Must come before the transform is read, or the plane would be built from an outdated
    // placement.
    rect.RefreshLayout();
    const Transform& transform = rect.GetTransform();
    // An overlay is seen straight along +Z; the ray starts far enough behind any element's depth.
    Ray ray = camera ? camera->ScreenPointToRay(screen)
                     : Ray(glm::vec3(screen, transform.Position().z - OverlayRayReach), {0.0f, 0.0f, 1.0f});
    // For an unrotated overlay element at z = 5 the ray starts at z = -9995 and meets this plane
    // after 10000 units.
    Plane plane(transform.Forward(), transform.Position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) {
        world = glm::vec3(0.0f);
        return false;
    }
    world = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, const glm::vec2& screen,
                                                              const Camera* camera, glm::vec2& local) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) {
        local = glm::vec2(0.0f);
        return false;
    }
    // The hit lies in the element's plane, so its local z is zero apart from rounding and can be
    // dropped.
    glm::vec3 inside = rect.GetTransform().InverseTransformPoint(world);
    local = {inside.x, inside.y};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, const glm::vec2& screen,
                                                              glm::vec2& local) {
    return ScreenPointToLocalPointInRectangle(rect, screen, CameraFor(rect), local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, const glm::vec2& screen,
                                                        const Camera* camera) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    // Both sides are measured from the pivot: a rectangle 100 wide with a centred pivot runs from
    // -50 to 50.
    Rect area = rect.Rect();
    return local.x >= area.XMin() && local.x <= area.XMax() && local.y >= area.YMin() &&
           local.y <= area.YMax();
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, const glm::vec2& screen) {
    return RectangleContainsScreenPoint(rect, screen, CameraFor(rect));
}

// One ray serves many rectangles, so the overlay start depth is fixed rather than taken from an
// element.
Ray RectTransformUtility::PointerRay(const glm::vec2& screen, const Camera* camera) {
    // An overlay is seen straight along +Z, from far enough behind any element's depth.
    return camera ? camera->ScreenPointToRay(screen)
                  : Ray(glm::vec3(screen, -OverlayRayReach), {0.0f, 0.0f, 1.0f});
}

bool RectTransformUtility::RayHitsRectangle(const RectTransform& rect, const Ray& ray, glm::vec3& world) {
    const glm::mat4& matrix = rect.GetTransform().LocalToWorldMatrix();
    glm::vec3 origin(matrix[3]);
    glm::vec3 axisX(matrix[0]);
    glm::vec3 axisY(matrix[1]);
    // Left unnormalized: its length appears above and below the division for enter and cancels
    // out.
    glm::vec3 normal = glm::cross(axisX, axisY);
    float facing = glm::dot(normal, ray.Direction());
    // Near zero when the ray runs along the plane or an axis is scaled away; dividing by it would
    // be meaningless.
    if (std::abs(facing) < 1e-12f) return false;
    float enter = glm::dot(normal, origin - ray.Origin()) / facing;
    if (enter < 0.0f) return false;
    // Written before the bounds test, so world may have changed even when the result is false.
    world = ray.GetPoint(enter);
    // The hit in the rectangle's own axes: solve offset = u * axisX + v * axisY.
    glm::vec3 offset = world - origin;
    // Dot products keep this right for skewed axes too. With axes (2,0,0) and (0,2,0) and offset
    // (30,10,0), xx = yy = 4, xy = 0, det = 16, ox = 60 and oy = 20, giving local (15, 5).
    float xx = glm::dot(axisX, axisX), xy = glm::dot(axisX, axisY), yy = glm::dot(axisY, axisY);
    float det = xx * yy - xy * xy;
    if (std::abs(det) < 1e-20f) return false;
    float ox = glm::dot(offset, axisX), oy = glm::dot(offset, axisY);
    glm::vec2 local((ox * yy - oy * xy) / det, (oy * xx - ox * xy) / det);
    Rect area = rect.Rect();
    return local.x >= area.XMin() && local.x <= area.XMax() && local.y >= area.YMin() &&
           local.y <= area.YMax();
}

Rect RectTransformUtility::ScreenRect(RectTransform& rect, const Camera* camera) {
    auto corners = rect.GetWorldCorners();
    // Seeded from a real corner, since starting at zero would stretch the result to the screen's
    // origin.
    glm::vec2 low = WorldToScreenPoint(camera, corners[0]);
    glm::vec2 high = low;
    // Rotation or perspective can make any corner the extreme one, so two opposite corners aren't
    // enough.
    for (const auto& corner : corners) {
        glm::vec2 point = WorldToScreenPoint(camera, corner);
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

Rect RectTransformUtility::ScreenRect(RectTransform& rect) {
    return ScreenRect(rect, CameraFor(rect));
}

}  // namespace engine
