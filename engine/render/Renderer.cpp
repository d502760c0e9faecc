#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/platform/Screen.h"
#include "engine/render/Billboard.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/GL.h"
#include "engine/render/GpuCounters.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"

namespace engine {

namespace {
Renderer* current = nullptr;

// The six planes of the view volume from the view-projection matrix, pointing inwards.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm indexes by column first, so this collects row i across the four columns. A point is in
    // view when -w <= x <= w, so w + x >= 0 gives row 3 + row 0 as the left plane. The planes stay
    // unnormalised.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    return {row(3) + row(0), row(3) - row(0), row(3) + row(1),
            row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

bool OutsideFrustum(const std::array<glm::vec4, 6>& planes, const Bounds& bounds) {
    for (const auto& plane : planes) {
        glm::vec3 normal(plane);
        // The box's half-size along the normal, scaled by the normal's length just as the distance
        // is. With normal (1, 0, 0), w 5, centre x -7 and extent 1 the sum is -7 + 5 + 1 = -1:
        // wholly outside.
        float reach = glm::dot(glm::abs(normal), bounds.extents);
        if (glm::dot(normal, bounds.center) + plane.w + reach < 0.0f) return true;
    }
    return false;
}

// A box moved along sweep (its whole path) lies wholly outside one of the planes.
bool SweptOutsideFrustum(const std::array<glm::vec4, 6>& planes, const Bounds& bounds,
                         const glm::vec3& sweep) {
    for (const auto& plane : planes) {
        glm::vec3 normal(plane);
        float reach = glm::dot(glm::abs(normal), bounds.extents);
        float start = glm::dot(normal, bounds.center);
        float nearest = std::max(start, start + glm::dot(normal, sweep));
        if (nearest + plane.w + reach < 0.0f) return true;
    }
    return false;
}

// The camera's view cut off at the shadow distance.
glm::mat4 ShadowedViewProjection(const Camera& camera, float distance) {
    float aspect = camera.Aspect();
    float nearPlane = std::max(camera.nearClipPlane, 1e-5f);
    float farPlane = std::max(distance, nearPlane + 1e-3f);
    glm::mat4 projection;
    if (camera.orthographic) {
        float h = camera.orthographicSize;
        projection = glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    } else {
        projection = glm::perspective(std::clamp(camera.fieldOfView, 1e-3f, 179.0f) * Deg2Rad, aspect,
                                      nearPlane, farPlane);
    }
    return projection * camera.WorldToCameraMatrix();
}

// World units the shadow map's depth may reach beyond its sphere towards the light; more would
// spread its depth precision thin for the sake of a far-off giant.
constexpr float MaxTowardsLight = 500.0f;

bool InMask(const Camera& camera, const Drawable& drawable) {
    return camera.LayerVisible(drawable.GetGameObject().Layer());
}

struct Lighting {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    glm::vec3 color{0.0f};
    glm::vec3 ambient{0.0f};
};

Lighting SceneLighting() {
    Lighting lighting;
    lighting.ambient = RenderSettings::ambientLight.ToVec3();
    if (Light* light = Light::MainDirectional()) {
        lighting.direction = glm::normalize(light->GetTransform().Forward());
        lighting.color = light->color.ToVec3() * light->intensity;
    }
    return lighting;
}

// What every draw of one camera shares.
struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// The shadow map as the lit program samples it; null map when there are no shadows this frame.
struct ShadowUniforms {
    const ShadowMap* map = nullptr;
    glm::mat4 matrix{1.0f};
    float strength = 0.0f;
    float texel = 0.0f;
    float bias = 0.0f;
    int softness = 0;
    float distance = 0.0f;
};

void SetFog(Shader& shader) {
    const FogSettings& fog = RenderSettings::fog;
    shader.Set("uFogMode", static_cast<int>(fog.mode));
    shader.Set("uFogColor", fog.color.ToVec3());
    shader.Set("uFogStart", fog.startDistance);
    shader.Set("uFogEnd", fog.endDistance);
    shader.Set("uFogDensity", std::max(0.0f, fog.density));
}

// Draws the calls in order with the camera's matrices; returns how many reached the GPU. One program
// serves every material kind, so the frame's uniforms are set once and only the kind's switches change
// from call to call.
int Submit(const std::vector<DrawCall>& calls, const View& view, const Lighting& lighting,
           const ShadowUniforms& shadow) {
    if (calls.empty()) return 0;
    Shader& shader = BuiltinShaders::World(shadow.map != nullptr);
    if (!shader.Use()) return 0;
    shader.Set("uViewProjection", view.viewProjection);
    shader.Set("uCameraPosition", view.position);
    shader.Set("uCameraRight", view.right);
    shader.Set("uCameraUp", view.up);
    shader.Set("uLightDirection", lighting.direction);
    shader.Set("uLightColor", lighting.color);
    shader.Set("uAmbient", lighting.ambient);
    SetFog(shader);
    if (shadow.map) {
        shadow.map->BindTexture(1);
        shader.Set("uShadowMatrix", shadow.matrix);
        shader.Set("uShadowStrength", shadow.strength);
        shader.Set("uShadowTexel", shadow.texel);
        shader.Set("uShadowBias", shadow.bias);
        shader.Set("uShadowSoftness", shadow.softness);
        shader.Set("uShadowDistance", shadow.distance);
    }
    int lit = -1, billboard = -1, shadowed = -1;  // unknown until the first call sets them
    int drawn = 0;
    for (const auto& call : calls) {
        Material& material = *call.material;
        const int wantLit = material.shader == ShaderKind::Lit ? 1 : 0;
        const int wantBillboard = material.shader == ShaderKind::Particle ? 1 : 0;
        const int wantShadowed = wantLit && shadow.map && call.receiveShadows ? 1 : 0;
        if (wantLit != lit) shader.Set("uLit", lit = wantLit);
        if (wantBillboard != billboard) shader.Set("uBillboard", billboard = wantBillboard);
        if (shadow.map && wantShadowed != shadowed) shader.Set("uShadows", shadowed = wantShadowed);
        glm::mat3 linear(call.model);
        float determinant = glm::determinant(linear);
        glm::mat3 normalMatrix =
            std::abs(determinant) > 1e-12f ? glm::transpose(glm::inverse(linear)) : glm::mat3(1.0f);
        shader.Set("uModel", call.model);
        shader.Set("uNormalMatrix", normalMatrix);
        shader.Set("uColor", material.color.ToVec4());
        if (material.mainTexture)
            material.mainTexture->Bind(0);
        else
            BuiltinShaders::White().Bind(0);
        if (material.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        if (material.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        if (material.transparent) {
            if (material.additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        // Front faces wind clockwise on screen; a mirroring scale turns them round.
        glFrontFace(determinant < 0.0f ? GL_CCW : GL_CW);
        call.mesh->Draw();
        ++drawn;
    }
    return drawn;
}

// Two triangles over the whole view, in clip space.
Mesh& ScreenQuad() {
    static Mesh quad;
    if (quad.VertexCount() == 0) {
        quad.name = "Sky";
        quad.SetPositions({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        quad.SetIndices({0, 1, 2, 0, 2, 3});
    }
    return quad;
}

void DrawSky(const glm::mat4& viewProjection) {
    Shader& shader = BuiltinShaders::Sky();
    if (!shader.Use()) return;
    const SkySettings& sky = RenderSettings::sky;
    shader.Set("uInverseViewProjection", glm::inverse(viewProjection));
    shader.Set("uSkyTop", sky.topColor.ToVec3());
    shader.Set("uSkyHorizon", sky.horizonColor.ToVec3());
    shader.Set("uSkyBottom", sky.bottomColor.ToVec3());
    shader.Set("uSkyExponent", std::max(sky.exponent, 0.01f));
    // After the opaque surfaces, at the far plane, depth-tested: only the pixels nothing covers are
    // shaded, where drawn first it shaded the whole view again under the ground.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    ScreenQuad().Draw();
    glDepthMask(GL_TRUE);
}

// A static batch's one draw: its mesh is already in the world.
DrawCall BatchDraw(const StaticBatch& batch) {
    DrawCall call;
    call.mesh = batch.mesh.get();
    call.material = batch.drawnWith;
    call.worldBounds = batch.mesh->GetBounds();
    call.castShadows = batch.castShadows;
    call.receiveShadows = batch.receiveShadows;
    return call;
}

// The casters into the bound shadow map; the casters of one mesh go as instances of one call, as
// depth needs nothing else of them.
void DrawDepth(Shader& depth, std::vector<DrawCall>& casters) {
    std::stable_sort(casters.begin(), casters.end(),
                     [](const DrawCall& a, const DrawCall& b) { return a.mesh < b.mesh; });
    std::vector<glm::mat4> models;
    for (std::size_t first = 0; first < casters.size();) {
        Mesh* mesh = casters[first].mesh;
        models.clear();
        std::size_t next = first;
        while (next < casters.size() && casters[next].mesh == mesh &&
               models.size() < static_cast<std::size_t>(BuiltinShaders::DepthInstances))
            models.push_back(casters[next++].model);
        depth.Set("uModels", models.data(), static_cast<int>(models.size()));
        mesh->Draw(static_cast<int>(models.size()));
        first = next;
    }
}

// The camera the shadow map is fitted to: the main camera, else the first one drawing to the screen.
Camera* ShadowCamera(const std::vector<Camera*>& cameras) {
    // The main camera wins even if it draws to a texture. Otherwise list order decides, and
    // DrawShadowMap passes the list unsorted, so first does not mean lowest depth. Null means a
    // frame without shadows.
    if (Camera* main = Camera::Main()) return main;
    for (Camera* camera : cameras)
        if (!camera->targetTexture) return camera;
    return nullptr;
}
}  // namespace

// Renderers can nest: make A, then B, and B is current; destroy B and its previous member hands
// the role back to A. A missing context is not fatal here, since Render checks again.
Renderer::Renderer() : previous(current) {
    current = this;
    if (!GraphicsContext::Available())
        Log::Error("Renderer made without a GL context; frames stay empty until one exists");
}

Renderer::~Renderer() {
    if (current == this) current = previous;
}

Renderer* Renderer::Current() {
    return current;
}

void Renderer::Render() {
    stats = {};
    const auto started = std::chrono::steady_clock::now();
    if (framesDrawn > 0)
        RenderQuality::NoteFrame(std::chrono::duration<double>(started - lastFrameStart).count());
    lastFrameStart = started;
    if (!GraphicsContext::Available()) {
        if (!warnedNoContext)
            Log::Error("Renderer::Render needs a GL context; the platform backend has none");
        warnedNoContext = true;
        return;
    }
    int width = std::max(1, Screen::Width());
    int height = std::max(1, Screen::Height());
    if (!frame || frame->Width() != width || frame->Height() != height)
        frame = std::make_unique<RenderTexture>(width, height);
    frame->name = "Frame";
    const GpuCounters before = IssuedToGpu();

    frame->BindAsTarget();
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<Camera*> cameras = Camera::AllCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // After every frame call has placed the cameras, before anything is gathered for drawing.
    Billboard::FaceAll();
    DrawShadowMap();
    for (Camera* camera : cameras) DrawCamera(*camera);
    stats.cameras = static_cast<int>(cameras.size());

    DrawOverlay();

    // Onto the window's own framebuffer, which the backend presents.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame->FramebufferName());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    stats.issued = IssuedToGpu() - before;
    ++framesDrawn;
}

void Renderer::DrawShadowMap() {
    shadows.on = false;
    Light* light = Light::MainDirectional();
    if (!light || light->shadows == LightShadows::None || light->shadowStrength <= 0.0f) return;
    const QualityProfile& quality = RenderQuality::Profile();
    // The first frame goes without: on a software driver the map and its program are a large share of
    // the time before anything shows, and shadows coming in one frame later are not seen.
    if (!quality.shadowMap || quality.shadowDistanceScale <= 0.0f || framesDrawn == 0) return;
    std::vector<Camera*> cameras = Camera::AllCameras();
    Camera* camera = ShadowCamera(cameras);
    if (!camera) return;
    ShadowSettings settings = RenderSettings::shadows;
    settings.resolution = std::min(settings.resolution, quality.maxShadowResolution);
    settings.softness = std::min(settings.softness, quality.maxShadowSoftness);
    settings.distance *= quality.shadowDistanceScale;
    glm::vec3 direction = glm::normalize(light->GetTransform().Forward());
    ShadowView fit = FitShadowView(*camera, direction, settings);

    // Casters: opaque surfaces that throw shadows into the covered sphere. Their reach towards the
    // light widens the map's depth range.
    glm::mat4 rotation = LightRotation(direction);
    auto shadowPlanes = FrustumPlanes(ShadowedViewProjection(*camera, fit.distance));
    glm::vec3 centerInLight = glm::vec3(rotation * glm::vec4(fit.center, 1.0f));
    std::vector<DrawCall> casters;
    std::vector<DrawCall> gathered;
    float towardsLight = 0.0f;
    auto consider = [&](const DrawCall& call) {
        if (!call.castShadows || !call.mesh || !call.material || call.material->transparent) return;
        glm::vec3 offset = glm::vec3(rotation * glm::vec4(call.worldBounds.center, 1.0f)) - centerInLight;
        float reach = glm::length(call.worldBounds.extents);
        // Shadows run along the light, so only casters over the sphere's disc can reach into it.
        if (glm::length(glm::vec2(offset)) > fit.radius + reach) return;
        // Light space looks down -Z, so the light is towards +z; wholly beyond the sphere's far
        // side, a caster cannot shade anything in it.
        if (offset.z + reach < -fit.radius) return;
        // Its box swept along the light across the sphere must meet the view up to the shadow
        // distance: a caster behind the camera or off to the side shades nothing seen.
        glm::vec3 sweep = direction * (offset.z + fit.radius + reach);
        if (SweptOutsideFrustum(shadowPlanes, call.worldBounds, sweep)) return;
        towardsLight = std::max(towardsLight, std::min(offset.z + reach - fit.radius, MaxTowardsLight));
        casters.push_back(call);
    };
    for (Drawable* drawable : Drawable::Registered()) {
        if (!drawable->CastsShadows() || !drawable->IsActiveAndEnabled() || drawable->InOverlay() ||
            !InMask(*camera, *drawable))
            continue;
        gathered.clear();
        drawable->CollectDraws(gathered);
        for (const auto& call : gathered) consider(call);
    }
    if (quality.staticCastsShadows)
        for (const StaticBatch& batch : StaticBatches::Casters())
            if (camera->LayerVisible(batch.layer)) consider(BatchDraw(batch));
    if (casters.empty()) return;
    fit = FitShadowView(*camera, direction, settings, towardsLight);

    int resolution = std::clamp(settings.resolution, 256, 4096);
    if (!shadowMap.BindAsTarget(resolution)) return;
    glViewport(0, 0, resolution, resolution);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides, so thin and open shapes throw shadows too; the slope offset keeps lit faces clear
    // of their own shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    Shader& depth = BuiltinShaders::Depth();
    if (depth.Use()) {
        depth.Set("uViewProjection", fit.viewProjection);
        DrawDepth(depth, casters);
        stats.shadowCasters = static_cast<int>(casters.size());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    frame->BindAsTarget();

    shadows.on = true;
    shadows.view = fit;
    shadows.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    shadows.bias = std::max(0.0f, light->shadowBias) / std::max(fit.depthRange, 1e-3f);
    shadows.softness = light->shadows == LightShadows::Soft ? std::clamp(settings.softness, 0, 3) : 0;
    shadows.distance = fit.distance;
}

void Renderer::Gather(const Camera& camera, const glm::mat4& viewProjection, std::vector<DrawCall>& opaque,
                      std::vector<DrawCall>& transparent) {
    auto planes = FrustumPlanes(viewProjection);
    std::vector<DrawCall> gathered;
    for (Drawable* drawable : Drawable::Registered()) {
        if (!drawable->IsActiveAndEnabled() || drawable->InOverlay() || !InMask(camera, *drawable)) continue;
        gathered.clear();
        drawable->CollectDraws(gathered);
        for (auto& call : gathered) {
            if (!call.mesh || !call.material) continue;
            if (OutsideFrustum(planes, call.worldBounds)) {
                ++stats.culled;
                continue;
            }
            (call.material->transparent ? transparent : opaque).push_back(call);
        }
    }
    for (const StaticBatch& batch : StaticBatches::Current()) {
        if (!camera.LayerVisible(batch.layer)) continue;
        DrawCall call = BatchDraw(batch);
        if (OutsideFrustum(planes, call.worldBounds)) {
            ++stats.culled;
            continue;
        }
        opaque.push_back(call);
    }
}

void Renderer::DrawCamera(Camera& camera) {
    glm::vec2 targetSize;
    if (camera.targetTexture) {
        camera.targetTexture->BindAsTarget();
        targetSize = {camera.targetTexture->Width(), camera.targetTexture->Height()};
    } else {
        frame->BindAsTarget();
        targetSize = {frame->Width(), frame->Height()};
    }
    Rect pixels = camera.PixelRect();
    // Whole pixels, clipped to the target: a rect hanging off the edge draws only its visible part.
    auto x0 = static_cast<GLint>(std::clamp(std::round(pixels.XMin()), 0.0f, targetSize.x));
    auto y0 = static_cast<GLint>(std::clamp(std::round(pixels.YMin()), 0.0f, targetSize.y));
    auto x1 = static_cast<GLint>(std::clamp(std::round(pixels.XMax()), 0.0f, targetSize.x));
    auto y1 = static_cast<GLint>(std::clamp(std::round(pixels.YMax()), 0.0f, targetSize.y));
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(static_cast<GLint>(std::round(pixels.x)), static_cast<GLint>(std::round(pixels.y)),
               static_cast<GLsizei>(std::round(pixels.width)),
               static_cast<GLsizei>(std::round(pixels.height)));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDepthMask(GL_TRUE);
    glm::mat4 viewProjection = camera.ViewProjectionMatrix();
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = camera.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Sky) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    std::vector<DrawCall> opaque;
    std::vector<DrawCall> transparent;
    Gather(camera, viewProjection, opaque, transparent);
    const Transform& eye = camera.GetTransform();
    glm::vec3 position = eye.Position();
    glm::vec3 forward = eye.Forward();
    auto depthOf = [&](const DrawCall& call) {
        return glm::dot(call.worldBounds.center - position, forward);
    };
    std::stable_sort(transparent.begin(), transparent.end(), [&](const DrawCall& a, const DrawCall& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return depthOf(a) > depthOf(b);
    });

    Lighting lighting = SceneLighting();
    View view;
    view.viewProjection = viewProjection;
    view.position = position;
    view.right = eye.Right();
    view.up = eye.Up();
    ShadowUniforms shadow;
    if (shadows.on) {
        shadow.map = &shadowMap;
        shadow.matrix = shadows.view.shadowMatrix;
        shadow.strength = shadows.strength;
        shadow.texel = 1.0f / static_cast<float>(shadowMap.Resolution());
        shadow.bias = shadows.bias;
        shadow.softness = shadows.softness;
        shadow.distance = shadows.distance;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Nearest first, so the software rasteriser's early depth test skips what is hidden.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [&](const DrawCall& a, const DrawCall& b) { return depthOf(a) < depthOf(b); });
    stats.drawCalls += Submit(opaque, view, lighting, shadow);
    if (camera.clearFlags == CameraClearFlags::Sky) DrawSky(viewProjection);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    stats.drawCalls += Submit(transparent, view, lighting, shadow);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawOverlay() {
    frame->BindAsTarget();
    glViewport(0, 0, frame->Width(), frame->Height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    painter.Begin(frame->Width(), frame->Height());

    std::vector<Drawable*> overlays;
    for (Drawable* drawable : Drawable::Registered())
        if (drawable->IsActiveAndEnabled() && drawable->InOverlay()) overlays.push_back(drawable);
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](Drawable* a, Drawable* b) { return a->sortingOrder < b->sortingOrder; });
    for (Drawable* drawable : overlays) drawable->DrawOverlay(painter);
    // Sends on what the drawables left queued in the painter before the callbacks run, so that
    // callback drawing lands on top.
    painter.Flush();
    OverlayDrawAction.Invoke(painter);

    painter.End();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

std::shared_ptr<Texture> Renderer::ReadFrame() {
    // The first Render with a context makes the frame; before that, or with no context now, there
    // is nothing to read.
    if (!frame || !GraphicsContext::Available()) return nullptr;
    return frame->ReadPixels();
}

bool Renderer::CaptureScreenshot(const std::filesystem::path& file) {
    auto pixels = ReadFrame();
    if (!pixels) {
        Log::Error("Screenshot {}: no frame has been drawn yet", file.string());
        return false;
    }
    if (!SaveTexturePng(*pixels, file)) return false;
    Log::Info("Screenshot written to {}", file.string());
    return true;
}

}  // namespace engine
