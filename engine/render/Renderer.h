#pragma once

#include <glm/glm.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/render/GpuCounters.h"
#include "engine/render/OverlayPainter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class Camera;
struct DrawCall;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int culled = 0;         // left out for lying outside a camera's view
    int shadowCasters = 0;  // drawn into the shadow map
    // Everything the frame handed to GL, the shadow map, sky and overlay included (drawCalls above
    // counts the scene's drawables only).
    GpuCounters issued;
};

// Draws a frame with the GL context the platform backend made current. The app calls Render once
// after each Engine::Step and then lets the backend present:
//   backend.PollEvents(engine); engine.Step(backend.FrameTime()); renderer.Render(); backend.Present();
// A frame: when the main directional light casts shadows, the shadow casters are drawn into one
// shadow map fitted to the main camera's view (see ShadowView); every enabled camera in increasing
// depth then clears (to its colour or to the sky gradient) and draws the active, enabled drawables on
// the layers in its culling mask (opaque ones first, then transparent ones farthest first), fogged
// by distance as RenderSettings::fog says, into its target texture or the frame; then the overlay
// pass draws screen-space text and the OverlayDrawAction callbacks in screen pixels; then the frame is
// copied to the window. The frame itself stays readable for screenshots until the next Render.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer made last and still alive; null when there is none.
    static Renderer* Current();

    void Render();

    // The last frame's pixels, bottom row first; null before the first frame.
    std::shared_ptr<Texture> ReadFrame();
    // The last frame as a PNG file; false (logged) when there is no frame or the file cannot be written.
    bool CaptureScreenshot(const std::filesystem::path& file);

    const RenderStats& LastFrameStats() const { return stats; }
    // Frames drawn so far; the first goes without the shadow map.
    int FramesDrawn() const { return framesDrawn; }

    // Screen-space drawing after the cameras, in subscription order (UI canvases).
    CallbackList<OverlayPainter&> OverlayDrawAction;

private:
    struct Shadows {
        bool on = false;
        ShadowView view;
        float strength = 0.0f;
        float bias = 0.0f;  // in the map's 0..1 depth
        int softness = 0;
        float distance = 0.0f;  // world units from the camera where shadows have faded out
    };
    void DrawShadowMap();
    void DrawCamera(Camera& camera);
    // What the camera sees this frame, outside-the-view draws left out (counted in stats.culled).
    void Gather(const Camera& camera, const glm::mat4& viewProjection, std::vector<DrawCall>& opaque,
                std::vector<DrawCall>& transparent);
    void DrawOverlay();

    std::unique_ptr<RenderTexture> frame;
    OverlayPainter painter;
    ShadowMap shadowMap;
    Shadows shadows;
    RenderStats stats;
    bool warnedNoContext = false;
    int framesDrawn = 0;
    std::chrono::steady_clock::time_point lastFrameStart;
    Renderer* previous = nullptr;
};

}  // namespace engine
