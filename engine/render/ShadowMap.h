#pragma once

#include <glm/glm.hpp>

#include <cstdint>

#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;

// Where the directional light's shadow map lies this frame. It covers a sphere round the part of
// the camera's view within the shadow distance: a sphere, so turning the camera never changes the
// map's size, and its centre moves in whole texels, so moving the camera never slides the texels
// over the ground. Both keep shadow edges from crawling from frame to frame.
struct ShadowView {
    glm::mat4 viewProjection{1.0f};  // world to the map's clip space
    // World to the map's texture coordinates (0..1) and depth (0..1), for sampling.
    glm::mat4 shadowMatrix{1.0f};
    glm::vec3 center{0.0f};   // of the covered sphere, world units (after snapping)
    float radius = 0.0f;      // world units
    float texel = 0.0f;       // world units one texel of the map covers
    float depthRange = 0.0f;  // world units from the map's near plane to its far plane
    float distance = 0.0f;    // world units from the camera that get shadows, fading over the last 15%
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
};

// The fit for a camera and a light travelling along lightDirection. towardsLight widens the map's
// depth range beyond the sphere towards the light (world units), so casters outside the view,
// such as a tall tree behind the camera, still throw their shadows into it.
ShadowView FitShadowView(const Camera& camera, const glm::vec3& lightDirection,
                         const ShadowSettings& settings, float towardsLight = 0.0f);

// The light's view as a rotation only, world to light space (light travelling along -Z there).
glm::mat4 LightRotation(const glm::vec3& lightDirection);

// The depth texture the shadow pass draws into and the lit program samples with comparison.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes (or remakes at a new size) the texture and binds its framebuffer as the target.
    // False (logged once) when the GL driver refuses the framebuffer.
    bool BindAsTarget(int resolution);
    void BindTexture(int unit) const;
    int Resolution() const { return resolution; }

private:
    void Release();

    unsigned texture = 0;
    unsigned framebuffer = 0;
    int resolution = 0;
    std::uint64_t generation = 0;
    bool failed = false;
};

}  // namespace engine
