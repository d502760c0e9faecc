#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/IPlatformBackend.h"
#include "platform/SdlGlWindow.h"

union SDL_Event;

namespace engine {

struct WindowBackendOptions {
    std::string title = "Merge Isle";
    int width = 540;   // window points; portrait 9:16
    int height = 960;  // window points
    bool vsync = true;
    bool highDpi = true;
};

// The desktop backend: an SDL window with an OpenGL 3.3 core context, real frame times, and the
// mouse, touch screen and keyboard as input.
class WindowBackend : public IPlatformBackend {
public:
    explicit WindowBackend(WindowBackendOptions options = {});
    ~WindowBackend() override;

    bool Init() override;
    void Shutdown() override;
    void PollEvents(Engine& engine) override;
    void Present() override;
    double FrameTime() const override { return frameTime; }
    bool HasGraphics() const override { return window.IsOpen(); }
    DisplayInfo Display() const override;
    SDL_Window* NativeWindow() const override { return window.Handle(); }
    std::string Name() const override { return "window"; }

    // One SDL event into input and engine events; PollEvents runs every waiting event through this.
    void HandleEvent(const SDL_Event& event, Engine& engine);

private:
    void RefreshScreen();
    glm::vec2 WindowPointToPixels(float x, float y) const;
    glm::vec2 NormalizedToPixels(float x, float y) const;
    // The small finger id for SDL's touch finger id; -1 when an unknown finger lifts.
    int FingerSlot(std::int64_t sdlFinger, bool landing);

    WindowBackendOptions options;
    SdlGlWindow window;
    std::uint64_t lastCounter = 0;
    double frameTime = 1.0 / 60.0;  // seconds
    bool paused = false;
    bool quitPosted = false;
    std::vector<std::int64_t> fingers;  // index: our finger id; value: SDL's, -1 when free
};

}  // namespace engine
