/*
 * Looks up the main camera once on creation, then sets the object's rotation from that camera's on
 * every frame it exists.
 */
#include "game/camera/OrthographicBillboard.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void OrthographicBillboard::OnCreate() {
    cachedMainCamera = engine::Camera::Main();
}

void OrthographicBillboard::OnUpdate() {
    if (const auto* camera = cachedMainCamera.Get())
        GetTransform().SetRotation(glm::inverse(camera->GetTransform().Rotation()));
}
