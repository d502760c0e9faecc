#pragma once

#include <string>

#include "core/Geometry.h"

namespace engine {

class Engine;

struct DisplayInfo {
    int width = 0;     // pixels
    int height = 0;    // pixels
    float dpi = 0.0f;  // dots per inch; 0 when unknown
    Rect safeArea;     // pixels, origin bottom-left
};

// What the app runs on: a window with a GL context, or a headless stand-in. Each frame the app
// polls, steps the engine with the backend's frame time, renders (when HasGraphics) and presents.
// The backend keeps engine::Screen up to date and feeds engine::InputFeed.
class IPlatformBackend {
public:
    virtual ~IPlatformBackend() = default;

    // False (logged) when the backend cannot start; nothing else may be called then.
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    // Starts an input frame and turns the platform's events into input and into the engine's focus,
    // pause and quit events.
    virtual void PollEvents(Engine& engine) = 0;
    virtual void Present() = 0;
    // Seconds to step the engine by this frame.
    virtual double FrameTime() const = 0;
    // A GL context is current, so a Renderer can draw.
    virtual bool HasGraphics() const = 0;
    virtual DisplayInfo Display() const = 0;
    virtual std::string Name() const = 0;
};

}  // namespace engine
