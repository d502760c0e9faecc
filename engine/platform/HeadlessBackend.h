#pragma once

#include "engine/platform/IPlatformBackend.h"
#include "engine/platform/SdlGlWindow.h"

namespace engine {

struct HeadlessBackendOptions {
    // Make a hidden GL context so a Renderer can draw offscreen (screenshots, render tests).
    bool render = false;
    int width = 540;                // pixels
    int height = 960;               // pixels
    double frameTime = 1.0 / 60.0;  // seconds each frame steps the engine by
    float dpi = 0.0f;
};

// Runs without a visible window: no sound device, a fixed frame time, and input only from code
// through InputFeed. With render set it draws into a hidden window's context; with no display
// present it uses SDL's offscreen video driver.
class HeadlessBackend : public IPlatformBackend {
public:
    explicit HeadlessBackend(HeadlessBackendOptions options = {});
    ~HeadlessBackend() override;

    bool Init() override;
    void Shutdown() override;
    void PollEvents(Engine& engine) override;
    void Present() override;
    double FrameTime() const override { return options.frameTime; }
    bool HasGraphics() const override { return window.IsOpen(); }
    DisplayInfo Display() const override;
    SDL_Window* NativeWindow() const override { return window.Handle(); }
    std::string Name() const override { return options.render ? "headless (offscreen GL)" : "headless"; }

    // Seconds; values that are not positive are refused with an error.
    void SetFrameTime(double seconds);

private:
    HeadlessBackendOptions options;
    SdlGlWindow window;
};

}  // namespace engine
