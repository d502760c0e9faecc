#include "engine/runtime/FrameLoop.h"

#include "engine/core/Engine.h"
#include "engine/platform/IPlatformBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The drawing stage of a frame drawn on a backend with graphics.
class RendererDrawer final : public IFrameDrawer {
public:
    RendererDrawer(Engine& engine, Renderer& renderer, IPlatformBackend& backend)
        : engine(engine), renderer(renderer), backend(backend) {}

    void DrawFrame() override {
        engine.Ui().JoinOverlayPass(renderer);
        renderer.Render();
        backend.Present();
    }

private:
    Engine& engine;
    Renderer& renderer;
    IPlatformBackend& backend;
};

}  // namespace

bool RunFrame(IPlatformBackend& backend, Engine& engine, Renderer* renderer) {
    backend.PollEvents(engine);
    // A minimised or hidden window: the game goes on, but a frame nobody sees is not drawn, and the
    // backend waits (waking on events) where it would have presented.
    const bool outOfSight = backend.HasGraphics() && backend.OutOfSight();
    if (renderer && backend.HasGraphics() && !outOfSight) {
        RendererDrawer drawer(engine, *renderer, backend);
        engine.Step(backend.FrameTime(), &drawer);
    } else {
        engine.Step(backend.FrameTime());
        if (outOfSight) backend.WaitForNextFrame();
    }
    return !engine.QuitRequested();
}

}  // namespace engine
