#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// The renderer's own programs. One world program draws every material kind, switched by uniforms
// rather than compiled as variants: each variant a software driver compiles is time before the first
// frame. It takes the mesh layout and these uniforms:
//   uModel, uNormalMatrix, uViewProjection, uColor (tint), uTexture (unit 0)
// distance fog: uFogMode (0 none, 1 linear, 2 exponential, 3 exponential squared), uFogColor,
// uFogStart, uFogEnd, uFogDensity, uCameraPosition; uBillboard 1 turns each particle quad to the view
// with uCameraRight and uCameraUp; uLit 1 lights the surface with uLightDirection (the way the light
// travels), uLightColor (colour x intensity) and uAmbient.
// Its one other build, World(true), also samples the sun's shadow map (uShadows, uShadowMap on unit 1,
// uShadowMatrix, uShadowStrength, uShadowTexel, uShadowBias, uShadowSoftness, uShadowDistance): a
// software driver runs a shader's every branch for every pixel whatever its uniforms say, and the
// shadow code left in but switched off doubled a shadowless frame's time. A frame without the map
// (the first, and every one at low quality) never compiles it.
class BuiltinShaders {
public:
    static Shader& World(bool shadowed = false);
    // The overlay pass's quads in screen pixels: uViewProjection, uTexture (unit 0), tinted by the
    // vertex colour alone.
    static Shader& Overlay();
    // Writes depth only: the shadow map pass. uModels holds each instance's placement, up to
    // DepthInstances of them in one call.
    static constexpr int DepthInstances = 32;
    static Shader& Depth();
    // The sky gradient behind everything: uInverseViewProjection, uSkyTop, uSkyHorizon, uSkyBottom,
    // uSkyExponent.
    static Shader& Sky();
    // 1 x 1 white, bound when a material has no texture so one program serves both.
    static Texture& White();
    // A round white dot fading to clear at its edge: what particles look like without a texture.
    static std::shared_ptr<Texture> SoftDot();
};

}  // namespace engine
