#pragma once

#include <glm/glm.hpp>

#include <optional>

#include "engine/core/Geometry.h"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen pixels (origin bottom-left) and UI rectangles. A null camera means a
// screen overlay canvas, whose world space is screen pixels; the overloads without a camera take the
// one the element's canvas is seen through (Canvas::EventCamera).
class RectTransformUtility {
public:
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);

    // Where the line of sight through the screen point meets the rectangle's plane, in world space.
    // False when it runs parallel to the plane or meets it behind the camera.
    static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, const glm::vec2& screen,
                                                   const Camera* camera, glm::vec3& world);
    // The same point in the rectangle's own space (the pivot is the origin, as in Rect()).
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, const glm::vec2& screen,
                                                   const Camera* camera, glm::vec2& local);
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, const glm::vec2& screen,
                                                   glm::vec2& local);

    // Edges included, so a touch on the border counts.
    static bool RectangleContainsScreenPoint(RectTransform& rect, const glm::vec2& screen,
                                             const Camera* camera);
    static bool RectangleContainsScreenPoint(RectTransform& rect, const glm::vec2& screen);

    // Whether the ray meets the rectangle (edges included), with where in world space; reads the
    // rectangle's placement as it stands, so the caller brings the layout up to date first. For
    // testing many rectangles against one pointer: no matrix is inverted.
    static bool RayHitsRectangle(const RectTransform& rect, const Ray& ray, glm::vec3& world);
    // The ray through the screen point into a canvas seen through the camera (null: an overlay).
    static Ray PointerRay(const glm::vec2& screen, const Camera* camera);

    // The smallest screen rectangle holding the element's four corners as the camera sees them.
    static Rect ScreenRect(RectTransform& rect, const Camera* camera);
    static Rect ScreenRect(RectTransform& rect);

    // The camera through which the element's canvas is seen; null for an overlay or no canvas.
    static Camera* CameraFor(const RectTransform& rect);
};

}  // namespace engine
