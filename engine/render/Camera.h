#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// Sky clears to RenderSettings::sky's gradient, seen through the camera's own view.
enum class CameraClearFlags { SolidColor, DepthOnly, Nothing, Sky };

// Looks down its object's +Z with +Y up. Screen points are pixels of the camera's target (the
// screen, or its target texture) with the origin bottom-left; their z is the distance in world units
// in front of the camera. Viewport points are the same in 0..1 across the camera's rect.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // degrees, vertical
    bool orthographic = false;
    float orthographicSize = 5.0f;  // world units from the centre to the top of the view
    float nearClipPlane = 0.3f;     // world units
    float farClipPlane = 1000.0f;   // world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;  // cameras draw in increasing depth, so a higher one draws on top
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: objects on layer n are drawn
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};        // part of the target drawn into, 0..1
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* Main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> AllCameras();

    // The target's size in pixels: the texture's, or the screen's.
    glm::vec2 TargetSize() const;
    Rect PixelRect() const;
    float Aspect() const;  // width over height of the pixel rect

    // World to the GL eye space (which looks down -Z): the mirror in Z turns +Z forward into -Z.
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
    bool LayerVisible(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
