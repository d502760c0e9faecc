#include "engine/render/BuiltinShaders.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// Distance fog. uFogMode: 0 none, 1 linear, 2 exponential, 3 exponential squared. Worked out for
// each vertex and carried across the triangle: a software driver runs every branch here for every
// pixel, and per pixel it was a fifth of a shadowless frame; at the island's vertex spacing the
// difference does not show.
constexpr const char* kFog = R"(
uniform int uFogMode;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
// The share of the surface's own colour left at the point: 1 clear, 0 all fog.
float FogClear(vec3 world) {
    if (uFogMode == 0) return 1.0;
    float distance = length(world - uCameraPosition);
    float clear;
    if (uFogMode == 1)
        clear = (uFogEnd - distance) / max(uFogEnd - uFogStart, 1e-4);
    else if (uFogMode == 2)
        clear = exp(-uFogDensity * distance);
    else
        clear = exp(-(uFogDensity * distance) * (uFogDensity * distance));
    return clamp(clear, 0.0, 1.0);
}
)";

// Every world surface: uBillboard 0 places the mesh with uModel; 1 (particles) takes aPosition as a
// quad's centre and aNormal.xy as its corner's offset across the view.
constexpr const char* kVertexBody = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform int uBillboard;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out float vFogClear;
void main() {
    vec3 world;
    if (uBillboard != 0) {
        world = (uModel * vec4(aPosition, 1.0)).xyz + uCameraRight * aNormal.x + uCameraUp * aNormal.y;
        vNormal = vec3(0.0, 0.0, -1.0);
    } else {
        world = (uModel * vec4(aPosition, 1.0)).xyz;
        vNormal = uNormalMatrix * aNormal;
    }
    gl_Position = uViewProjection * vec4(world, 1.0);
    vUv = aUv;
    vColor = aColor;
    vWorld = world;
    vFogClear = FogClear(world);
}
)";

// What the fragment stage knows of the fog: its colour and the vertex's share.
constexpr const char* kFogFragment = R"(
uniform vec3 uFogColor;
in float vFogClear;
vec3 ApplyFog(vec3 color) {
    return mix(uFogColor, color, vFogClear);
}
)";

constexpr const char* kWorldFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;              // 0: the colour as it is, fogged; otherwise lit by the sun and ambient
#ifdef SHADOWED
uniform int uShadows;          // 0 none; otherwise the map below holds the light's depth
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;    // world to the map's 0..1 coordinates and depth
uniform float uShadowStrength; // 0..1, how much of the light a shadow takes
uniform float uShadowTexel;    // one texel of the map, in its 0..1 coordinates
uniform float uShadowBias;     // depth, in the map's 0..1 range
uniform int uShadowSoftness;   // taps each side of the centre; 0 is one hardware-filtered tap
uniform float uShadowDistance; // world units from the camera where shadows have faded out
uniform vec3 uCameraPosition;
#endif
out vec4 fragColor;
#ifdef SHADOWED

// The share of the light that reaches the point: 1 lit, 0 in full shadow.
float LightReaching(vec3 n) {
    vec4 mapped = uShadowMatrix * vec4(vWorld, 1.0);
    vec3 coord = mapped.xyz / mapped.w;
    if (coord.x <= 0.0 || coord.x >= 1.0 || coord.y <= 0.0 || coord.y >= 1.0 || coord.z >= 1.0) return 1.0;
    // Surfaces turned away from the light need more bias to keep their own shadow off them.
    float slope = 1.0 - clamp(dot(n, -uLightDirection), 0.0, 1.0);
    float depth = coord.z - uShadowBias * (1.0 + 2.0 * slope);
    float sum = 0.0;
    float taps = 0.0;
    for (int y = -uShadowSoftness; y <= uShadowSoftness; ++y)
        for (int x = -uShadowSoftness; x <= uShadowSoftness; ++x) {
            sum += texture(uShadowMap, vec3(coord.xy + vec2(x, y) * uShadowTexel, depth));
            taps += 1.0;
        }
    // Faded out over the last part of the shadow distance, so the map's edge draws no line.
    float fade = clamp((uShadowDistance - length(vWorld - uCameraPosition)) / (0.15 * uShadowDistance), 0.0, 1.0);
    return mix(1.0, sum / taps, uShadowStrength * fade);
}
#endif

void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    if (uLit == 0) {
        fragColor = vec4(ApplyFog(base.rgb), base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    // The back of a double-sided surface is lit as its own side.
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float lit = 1.0;
#ifdef SHADOWED
    if (uShadows != 0 && diffuse > 0.0) lit = LightReaching(n);
#endif
    vec3 color = base.rgb * (uAmbient + uLightColor * diffuse * lit);
    fragColor = vec4(ApplyFog(color), base.a);
}
)";

// Screen-space quads: already in pixels, tinted per vertex, never fogged or lit. Kept this small
// because a software GL driver compiles it before the first frame shows.
constexpr const char* kOverlayVertex = R"(#version 330 core
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// Carries its own version line because it does not go through Fragment.
constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Depth only, from the light's point of view; the casters of one mesh are drawn as instances of one
// call, each placed by its own matrix.
constexpr const char* kDepthVertex = R"(#version 330 core
in vec3 aPosition;
uniform mat4 uModels[32];
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (uModels[gl_InstanceID] * vec4(aPosition, 1.0));
}
)";

// Nothing to output: the depth value is written without the shader's help.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A quad over the whole view at the far plane; the direction through each pixel picks the colour.
constexpr const char* kSkyVertex = R"(#version 330 core
in vec3 aPosition;
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 corner = aPosition.xy;
    vec4 nearPoint = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The direction is normalised again since interpolation changes its length. With an exponent of 1,
// a height of 0.25 lies a quarter of the way from horizon to top. Below the horizon the height is
// negated, because pow is undefined for a negative base.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform float uSkyExponent;
out vec4 fragColor;
void main() {
    float height = normalize(vDirection).y;
    vec3 color = height >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(height, uSkyExponent))
                               : mix(uSkyHorizon, uSkyBottom, pow(-height, uSkyExponent));
    fragColor = vec4(color, 1.0);
}
)";

std::string Vertex() {
    return std::string("#version 330 core\n") + kFog + kVertexBody;
}

std::string Fragment(const char* body, bool shadowed = false) {
    return std::string("#version 330 core\n") + (shadowed ? "#define SHADOWED 1\n" : "") + kFogFragment +
           body;
}
}  // namespace

Shader& BuiltinShaders::World(bool shadowed) {
    static Shader plain("World", Vertex(), Fragment(kWorldFragment), {{"uTexture", 0}});
    static Shader withShadows("WorldShadowed", Vertex(), Fragment(kWorldFragment, true),
                              {{"uTexture", 0}, {"uShadowMap", 1}});
    return shadowed ? withShadows : plain;
}

Shader& BuiltinShaders::Overlay() {
    static Shader shader("Overlay", kOverlayVertex, kOverlayFragment, {{"uTexture", 0}});
    return shader;
}

Shader& BuiltinShaders::Depth() {
    static Shader shader("ShadowDepth", kDepthVertex, kDepthFragment);
    return shader;
}

Shader& BuiltinShaders::Sky() {
    static Shader shader("Sky", kSkyVertex, kSkyFragment);
    return shader;
}

// Sampling white multiplies by one, so a surface without a texture can use the same shaders and
// keep its plain colour.
Texture& BuiltinShaders::White() {
    static Texture texture(1, 1, Color32{255, 255, 255, 255});
    // Kept on the CPU side so a later GL context can upload it again.
    texture.readable = true;
    return texture;
}

// Callers share one texture, so a change made through one pointer shows everywhere it is used.
std::shared_ptr<Texture> BuiltinShaders::SoftDot() {
    static std::shared_ptr<Texture> texture = [] {
        constexpr int Side = 32;  // pixels
        std::vector<Color32> pixels(Side * Side);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                // Samples at pixel centres, mapped to -1..1: column 0 gives -0.96875 and column 31
                // gives 0.96875, which keeps the dot symmetric.
                float dx = (static_cast<float>(x) + 0.5f) / Side * 2.0f - 1.0f;
                float dy = (static_cast<float>(y) + 0.5f) / Side * 2.0f - 1.0f;
                // Falls from 1 at the middle to 0 at radius 1. The corners lie at about 1.37, so
                // the clamp is what makes them fully transparent.
                float edge = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // Solid in the middle, fading over the outer half.
                float alpha = std::clamp(edge * 2.0f, 0.0f, 1.0f);
                // Smoothstep, which removes the visible rings where the ramp starts and ends. At
                // radius 0.75 edge is 0.25 and alpha 0.5, which stays 0.5 here and is stored as
                // 128.
                alpha = alpha * alpha * (3.0f - 2.0f * alpha);
                // Colour stays white even where alpha is 0, so filtering and tinting bring no dark
                // rim. The cast cuts off fractions, so adding 0.5 rounds to the nearest value.
                pixels[static_cast<std::size_t>(y * Side + x)] = {
                    255, 255, 255, static_cast<std::uint8_t>(alpha * 255.0f + 0.5f)};
            }
        auto made = std::make_shared<Texture>(Side, Side, std::move(pixels));
        made->name = "SoftDot";
        made->readable = true;
        return made;
    }();
    return texture;
}

}  // namespace engine
