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
    if (renderer && backend.HasGraphics()) {
        RendererDrawer drawer(engine, *renderer, backend);
        engine.Step(backend.FrameTime(), &drawer);
    } else {
        engine.Step(backend.FrameTime());
    }
    return !engine.QuitRequested();
}

}  // namespace engine
