#pragma once

namespace engine {

class Engine;
class IPlatformBackend;
class Renderer;

// One turn of the app loop: poll (an input frame and the platform's events), then step the engine by
// the backend's frame time. When a renderer is given and the backend has graphics, the frame's drawing
// stage draws with it (the screen canvases in its overlay pass) and the backend presents; otherwise the
// frame is not drawn, nor while the backend is out of sight (it waits for the next frame instead).
// False once the engine was asked to quit, so a loop reads
// `while (RunFrame(backend, engine, &renderer)) {}`.
bool RunFrame(IPlatformBackend& backend, Engine& engine, Renderer* renderer);

}  // namespace engine
