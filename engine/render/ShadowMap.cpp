/*
 * Fits a directional light's orthographic view round the part of the camera's view that gets
 * shadows, and owns the depth texture that view is drawn into. FitShadowView is pure arithmetic:
 * it bounds the view slice with a sphere, snaps the sphere's centre to the texel grid in light
 * space and builds the matrices from the result. ShadowMap holds the GL side, making its texture
 * and framebuffer on the first BindAsTarget and again when the size or the context changes.
 */
#include "engine/render/ShadowMap.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"

namespace engine {

// A direction near zero length counts as straight down. Close to vertical, the usual up (0, 1, 0)
// would be nearly parallel to the view direction and lookAt's cross product would collapse, so +Z
// takes over.
glm::mat4 LightRotation(const glm::vec3& lightDirection) {
    glm::vec3 forward =
        glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
    glm::vec3 up = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::lookAt(glm::vec3(0.0f), forward, up);
}

ShadowView FitShadowView(const Camera& camera, const glm::vec3& lightDirection,
                         const ShadowSettings& settings, float towardsLight) {
    ShadowView fit;
    fit.lightDirection =
        glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
    const int resolution = std::clamp(settings.resolution, 256, 4096);
    // The near plane is kept above zero and the far plane at least 0.1 beyond it. The upper bound
    // goes through max as well, because std::clamp needs its low bound not above its high one.
    const float nearPlane = std::max(camera.nearClipPlane, 1e-3f);
    const float farPlane =
        std::clamp(settings.distance, nearPlane + 0.1f, std::max(camera.farClipPlane, nearPlane + 0.1f));

    // The sphere round the slice of the view from the near plane to the shadow distance, found along
    // the view axis (camera space, +Z forward). It depends only on the lens, never on the camera's
    // placement.
    float centerDepth;
    float radius;
    float aspect = camera.Aspect();
    if (camera.orthographic) {
        float halfHeight = camera.orthographicSize;
        float halfWidth = halfHeight * aspect;
        centerDepth = 0.5f * (nearPlane + farPlane);
        float halfDepth = 0.5f * (farPlane - nearPlane);
        radius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight + halfDepth * halfDepth);
    } else {
        float tanY = std::tan(std::clamp(camera.fieldOfView, 1e-3f, 179.0f) * Deg2Rad * 0.5f);
        float tanX = tanY * aspect;
        float spread = tanX * tanX + tanY * tanY;  // squared off-axis reach per unit of depth
        // This depth is equally far from the near and far corners, which gives the smallest
        // sphere. With near 1, far 9 and spread 0.5 it is 0.5 * 10 * 1.5 = 7.5, and both corners
        // lie sqrt(42.75), about 6.54, away. For wide lenses the point would pass the far plane;
        // it is then held there and the far corners set the radius.
        centerDepth = std::min(farPlane, 0.5f * (nearPlane + farPlane) * (1.0f + spread));
        auto reach = [&](float depth) {
            float dz = depth - centerDepth;
            return std::sqrt(dz * dz + depth * depth * spread);
        };
        radius = std::max(reach(nearPlane), reach(farPlane));
    }
    // In 1/16 m steps, so rounding in the sums above cannot change the texel size between frames.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    const Transform& eye = camera.GetTransform();
    glm::vec3 center = eye.Position() + eye.Forward() * centerDepth;

    // The centre moves over the light's view in whole texels only.
    glm::mat4 rotation = LightRotation(fit.lightDirection);
    // A radius of 32 at resolution 1024 gives texels of 0.0625. A light-space x of 10.1 then snaps
    // to 161 * 0.0625 = 10.0625. Depth stays unsnapped, since it does not move texels sideways.
    fit.texel = 2.0f * radius / static_cast<float>(resolution);
    glm::vec3 lightSpace = glm::vec3(rotation * glm::vec4(center, 1.0f));
    lightSpace.x = std::floor(lightSpace.x / fit.texel) * fit.texel;
    lightSpace.y = std::floor(lightSpace.y / fit.texel) * fit.texel;
    fit.center = glm::vec3(glm::inverse(rotation) * glm::vec4(lightSpace, 1.0f));
    fit.radius = radius;
    fit.distance = farPlane;

    // Light space looks down -Z: depth in front is -z.
    float depth = -lightSpace.z;
    // Only the near side is stretched towards the light. With depth 100, radius 32 and
    // towardsLight 50 the map spans 18 to 132, a depthRange of 114. The near value may be
    // negative, which an orthographic projection accepts.
    float nearDepth = depth - radius - std::max(0.0f, towardsLight);
    float farDepth = depth + radius;
    fit.depthRange = farDepth - nearDepth;
    glm::mat4 projection = glm::ortho(lightSpace.x - radius, lightSpace.x + radius, lightSpace.y - radius,
                                      lightSpace.y + radius, nearDepth, farDepth);
    fit.viewProjection = projection * rotation;
    // Clip space runs from -1 to 1, so halving and then adding 0.5 gives 0 to 1 on all three axes.
    const glm::mat4 toTexture =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    fit.shadowMatrix = toTexture * fit.viewProjection;
    return fit;
}

ShadowMap::~ShadowMap() {
    Release();
}

// The names are forgotten even when the context that made them is gone, as they mean nothing in
// another. Resolution 0 makes the next BindAsTarget build anew.
void ShadowMap::Release() {
    if (GraphicsContext::Owns(generation)) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
    texture = framebuffer = 0;
    generation = 0;
    resolution = 0;
}

// Binds the framebuffer but neither sets the viewport nor clears the depth; that is left to the
// caller. Once failed is set it stays set, so later calls return before touching GL and the error
// is logged a single time.
bool ShadowMap::BindAsTarget(int size) {
    if (failed) return false;
    if (!GraphicsContext::Owns(generation) || size != resolution) {
        Release();
        generation = GraphicsContext::Generation();
        resolution = size;
        glGenTextures(1, &texture);
        // Set up on unit 1, so the texture bound to unit 0 is left alone; unit 0 is made active
        // again afterwards.
        glActiveTexture(GL_TEXTURE0 + 1);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Linear filtering with comparison: each tap is already a 2 x 2 blend of lit and shadowed.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Sampling now returns the outcome of "reference depth <= stored depth", 1 for lit,
        // instead of the depth itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        // Beyond the map is far away: lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        // Depth 1.0 is the farthest the map can hold, so a reference inside the depth range passes
        // the comparison.
        const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glActiveTexture(GL_TEXTURE0);

        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        // There is no colour attachment, so colour drawing and reading are switched off for this
        // framebuffer.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Shadow map {0}x{0} is incomplete (GL status 0x{1:X}); shadows are off", size, status);
            failed = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

// Leaves unit 0 active, whichever unit the map went to.
void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
