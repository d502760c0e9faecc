/*
 * Finds where a camera's view meets a plane, and copies one camera's placement and zoom to
 * another. The look query is the touch query asked at the screen centre, so both treat a miss
 * alike.
 */
#include "game/merge/CameraExtensions.h"

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace Zelk::General {

bool CameraExtensions::TryGetTouchIntersectionPoint(const engine::Camera& view,
                                                    const glm::vec2& touchPosition,
                                                    const engine::Plane& plane, glm::vec3& point) {
    engine::Ray ray = view.ScreenPointToRay(touchPosition);
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) {
        // Written on a miss too, so a value the caller had in point does not survive a failed
        // call.
        point = glm::vec3(0.0f);
        return false;
    }
    point = ray.GetPoint(enter);
    return true;
}

bool CameraExtensions::TryGetLookIntersectionPoint(const engine::Camera& view, const engine::Plane& plane,
                                                   glm::vec3& point) {
    glm::vec2 centre{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
    return TryGetTouchIntersectionPoint(view, centre, plane, point);
}

void CameraExtensions::SyncTransformAndZoom(engine::Camera& view, const engine::Camera& otherView) {
    engine::Transform& transform = view.GetTransform();
    const engine::Transform& other = otherView.GetTransform();
    // World placement comes first, because both parent changes below keep whatever placement view
    // has by then.
    transform.SetPositionAndRotation(other.Position(), other.Rotation());
    // A local scale means the same only under the same parent, so copy it there and come back with
    // the world placement kept.
    engine::Transform* ownParent = transform.Parent();
    transform.SetParent(other.Parent(), true);
    transform.SetLocalScale(other.LocalScale());
    // With uniform scales, a world scale of 3 turns into a local 1.5 under an own parent scaled by
    // 2.
    transform.SetParent(ownParent, true);
    view.fieldOfView = otherView.fieldOfView;
    view.orthographicSize = otherView.orthographicSize;
}

}  // namespace Zelk::General
