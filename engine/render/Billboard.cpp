#include "engine/render/Billboard.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
std::vector<Billboard*>& Live() {
    return Engine::Current().Renderables().billboards;
}
}  // namespace

void Billboard::OnEnable() {
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void Billboard::OnDisable() {
    std::erase(Live(), this);
}

void Billboard::Face() {
    Camera* eye = camera ? camera.Get() : Camera::Main();
    if (!eye) return;
    const Transform& view = eye->GetTransform();
    Transform& transform = GetTransform();
    glm::vec3 forward =
        mode == BillboardMode::CameraRotation ? view.Forward() : transform.Position() - view.Position();
    glm::vec3 up = view.Up();
    if (upright) {
        forward.y = 0.0f;
        up = {0.0f, 1.0f, 0.0f};
    }
    // Straight above or below (or on top of the camera): no way to face, so keep the last turn.
    if (glm::length(forward) < 1e-6f) return;
    glm::quat rotation =
        mode == BillboardMode::CameraRotation && !upright ? view.Rotation() : LookRotation(forward, up);
    if (transform.Rotation() != rotation) transform.SetRotation(rotation);
}

void Billboard::FaceAll() {
    if (!Engine::TryCurrent()) return;
    // A snapshot: facing never enables or disables anything, but stays safe if it did.
    std::vector<Billboard*> billboards = Live();
    for (Billboard* billboard : billboards)
        if (billboard->IsActiveAndEnabled()) billboard->Face();
}

}  // namespace engine
