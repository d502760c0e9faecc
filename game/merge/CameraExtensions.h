#pragma once

#include <glm/glm.hpp>

#include "engine/core/Geometry.h"

namespace engine {
class Camera;
}

namespace Zelk::General {

class CameraExtensions {
public:
    // Where the view's ray through the screen point (pixels, origin bottom-left) meets the plane.
    // False, with point set to zero, when the ray runs parallel to the plane or the plane lies behind.
    static bool TryGetTouchIntersectionPoint(const engine::Camera& view, const glm::vec2& touchPosition,
                                             const engine::Plane& plane, glm::vec3& point);
    // The same through the screen centre: where the view looks at the plane.
    static bool TryGetLookIntersectionPoint(const engine::Camera& view, const engine::Plane& plane,
                                            glm::vec3& point);
    // Puts view where otherView is: world position and rotation, the other's local scale as it reads
    // under the other's parent, then the field of view and the orthographic size. Keeps view under
    // its own parent.
    static void SyncTransformAndZoom(engine::Camera& view, const engine::Camera& otherView);
};

}  // namespace Zelk::General
