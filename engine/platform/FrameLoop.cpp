/*
 * Polls before stepping so the engine sees this frame's input, and reads the quit request last, so
 * the final frame is still drawn.
 */
#include "platform/FrameLoop.h"

#include "core/Engine.h"
#include "platform/IPlatformBackend.h"
#include "render/Renderer.h"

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
