#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Geometry.h"

union SDL_Event;
struct SDL_Window;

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
    // Nobody can see the frames (the window is minimised or hidden): the loop draws nothing then and
    // calls WaitForNextFrame instead of Present.
    virtual bool OutOfSight() const { return false; }
    // Waits out a frame that was not drawn; an event for the window ends the wait early.
    virtual void WaitForNextFrame() {}
    virtual DisplayInfo Display() const = 0;
    virtual std::string Name() const = 0;

    // The SDL window behind the GL context, for developer tools drawn over the game; null without one.
    virtual SDL_Window* NativeWindow() const { return nullptr; }
    // Sees each platform event before the game does; returning true keeps the event from the game.
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) { eventFilter = std::move(filter); }

protected:
    std::function<bool(const SDL_Event&)> eventFilter;
};

}  // namespace engine
