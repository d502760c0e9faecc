/*
 * Keeps the engine's list of enabled cameras and converts points between world, viewport and
 * screen space. Every conversion passes through viewport space: the screen functions only apply
 * PixelRect, while HalfExtent and LocalPointAt hold the view's shape. These two work without the
 * matrices, so their aspect and field-of-view limits must stay equal to those in ProjectionMatrix,
 * or picked points drift from what is drawn.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
std::vector<Camera*>& Live() {
    return Engine::Current().Renderables().cameras;
}
}  // namespace

void Camera::OnEnable() {
    // The search stops a camera being listed twice. Appending keeps the order of enabling, which
    // decides the one Main picks when several are tagged.
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Live(), this);
}

Camera* Camera::Main() {
    // Checked first because Live reads the list through Engine::Current.
    if (!Engine::TryCurrent()) return nullptr;
    for (Camera* camera : Live())
        if (camera->IsActiveAndEnabled() && camera->GetGameObject().CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> result;
    if (!Engine::TryCurrent()) return result;
    for (Camera* camera : Live())
        if (camera->IsActiveAndEnabled()) result.push_back(camera);
    return result;
}

glm::vec2 Camera::TargetSize() const {
    if (targetTexture) return {targetTexture->Width(), targetTexture->Height()};
    return {Screen::Width(), Screen::Height()};
}

Rect Camera::PixelRect() const {
    glm::vec2 size = TargetSize();
    // A rect with x 0.5 and width 0.5 on a target 1920 wide starts at pixel 960 and is 960 wide.
    return {rect.x * size.x, rect.y * size.y, rect.width * size.x, rect.height * size.y};
}

float Camera::Aspect() const {
    Rect pixels = PixelRect();
    // An empty rect counts as square, which avoids a division by zero here and a zero aspect in
    // the projection.
    return pixels.height > 0.0f && pixels.width > 0.0f ? pixels.width / pixels.height : 1.0f;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    // Built from position and rotation alone, so the object's scale does not stretch the view.
    glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    float nearPlane = std::max(nearClipPlane, 1e-5f);
    // Both projections divide by far minus near, so a far plane set at or before the near one is
    // pushed just past it.
    float farPlane = std::max(farClipPlane, nearPlane + 1e-4f);
    if (orthographic) {
        float h = orthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    // The tangent of half the angle is zero at 0 degrees and unbounded at 180, so both ends are
    // kept out.
    float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    return glm::perspective(fov * Deg2Rad, aspect, nearPlane, farPlane);
}

namespace {
// Half the view's width and height at one world unit in front (perspective) or in total (orthographic).
glm::vec2 HalfExtent(const Camera& camera) {
    float aspect = camera.Aspect();
    if (camera.orthographic) return {camera.orthographicSize * aspect, camera.orthographicSize};
    // At 60 degrees and aspect 2 the tangent is 0.577, giving half extents of 1.155 by 0.577.
    float tangent = std::tan(std::clamp(camera.fieldOfView, 1e-3f, 179.0f) * Deg2Rad * 0.5f);
    return {tangent * aspect, tangent};
}

// The camera-local point (+Z forward) at a viewport position and distance in front.
glm::vec3 LocalPointAt(const Camera& camera, const glm::vec2& viewport, float distance) {
    glm::vec2 ndc = viewport * 2.0f - 1.0f;
    glm::vec2 half = HalfExtent(camera);
    // A perspective view widens with distance: with a half width of 1.155, the right edge lies
    // 11.55 units to the side at distance 10. An orthographic offset is the same at every
    // distance.
    glm::vec2 offset = camera.orthographic ? ndc * half : ndc * half * distance;
    return {offset, distance};
}
}  // namespace

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& transform = GetTransform();
    glm::vec3 local = glm::inverse(transform.Rotation()) * (world - transform.Position());
    glm::vec2 half = HalfExtent(*this);
    // A point behind a perspective camera comes out mirrored, as through the projection; callers
    // check z < 0.
    float depthScale = orthographic ? 1.0f : (std::abs(local.z) > 1e-12f ? local.z : 1e-12f);
    glm::vec2 ndc = glm::vec2(local) / (half * depthScale);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    Rect pixels = PixelRect();
    // An empty rect divides by 1 instead of zero.
    float w = pixels.width != 0.0f ? pixels.width : 1.0f;
    float h = pixels.height != 0.0f ? pixels.height : 1.0f;
    return {(screen.x - pixels.x) / w, (screen.y - pixels.y) / h, screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * LocalPointAt(*this, glm::vec2(viewport), viewport.z);
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const Transform& transform = GetTransform();
    float nearPlane = std::max(nearClipPlane, 1e-5f);
    glm::vec3 origin = LocalPointAt(*this, viewport, nearPlane);
    // Orthographic rays all run parallel to the view. Perspective ones aim at the point one unit
    // ahead, a vector longer than 1 away from the centre.
    glm::vec3 direction = orthographic ? glm::vec3(0.0f, 0.0f, 1.0f) : LocalPointAt(*this, viewport, 1.0f);
    return Ray(transform.Position() + transform.Rotation() * origin, transform.Rotation() * direction);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0.0f))));
}

}  // namespace engine
