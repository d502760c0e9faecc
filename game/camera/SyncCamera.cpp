/*
 * Finds its own camera on creation and, in each late update, brings it in line with the other; a
 * frame is skipped while either is missing.
 */
#include "game/camera/SyncCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/merge/CameraExtensions.h"

namespace Zelk::General {

void SyncCamera::OnCreate() {
    thisCamera = GetComponent<engine::Camera>();
}

void SyncCamera::OnLateUpdate() {
    auto* own = thisCamera.Get();
    const auto* other = syncToCamera.Get();
    if (own && other) CameraExtensions::SyncTransformAndZoom(*own, *other);
}

}  // namespace Zelk::General
