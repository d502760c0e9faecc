#include "engine/runtime/FrameLoop.h"

#include "engine/core/Engine.h"
#include "engine/platform/IPlatformBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

bool RunFrame(IPlatformBackend& backend, Engine& engine, Renderer* renderer) {
    backend.PollEvents(engine);
    engine.Step(backend.FrameTime());
    if (renderer && backend.HasGraphics()) {
        renderer->Render();
        backend.Present();
    }
    return !engine.QuitRequested();
}

}  // namespace engine
