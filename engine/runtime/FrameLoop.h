#pragma once

namespace engine {

class Engine;
class IPlatformBackend;
class Renderer;

// One turn of the app loop: poll, step the engine by the backend's frame time, draw (when a
// renderer is given and the backend has graphics) and present. False once the engine was asked to
// quit, so a loop reads `while (RunFrame(backend, engine, &renderer)) {}`.
bool RunFrame(IPlatformBackend& backend, Engine& engine, Renderer* renderer);

}  // namespace engine
