#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/IPlatformBackend.h"
#include "engine/platform/SdlGamepads.h"
#include "engine/platform/SdlGlWindow.h"

union SDL_Event;

namespace engine {

struct WindowBackendOptions {
    std::string title = "Merge Isle";
    int width = 540;   // window points; portrait 9:16
    int height = 960;  // window points
    bool vsync = true;
    bool highDpi = true;
    // The first window shrinks, keeping its shape, to fit the display's usable area. A size asked for
    // on purpose (--screen) is kept as it is.
    bool fitToDisplay = true;
    // Below this the layout's text is too small to read; the window does not shrink further.
    int minimumWidth = 360;   // window points
    int minimumHeight = 540;  // window points
    // Where the window's size, position and full-screen state are kept between runs; empty: nowhere.
    // A placement read from it replaces width and height unless keepSize is set.
    std::filesystem::path placementFile;
    bool keepSize = false;
};

// Seconds the frame loop waits between presented frames: none while vsync paces the swaps, the
// display's refresh interval without it (60 a second when the display does not say), and a tenth
// of a second while nothing drawn can be seen.
double FrameInterval(bool vsyncOn, int refreshRate, bool outOfSight);

// The desktop backend: an SDL window with an OpenGL 3.3 core context, real frame times, and the
// mouse, touch screen, keyboard and gamepads as input.
class WindowBackend : public IPlatformBackend {
public:
    explicit WindowBackend(WindowBackendOptions options = {});
    ~WindowBackend() override;

    bool Init() override;
    void Shutdown() override;
    void PollEvents(Engine& engine) override;
    void Present() override;
    bool OutOfSight() const override { return window.IsOutOfSight(); }
    void WaitForNextFrame() override { Pace(); }
    double FrameTime() const override { return frameTime; }
    bool HasGraphics() const override { return window.IsOpen(); }
    DisplayInfo Display() const override;
    SDL_Window* NativeWindow() const override { return window.Handle(); }
    std::string Name() const override { return "window"; }

    // One SDL event into input and engine events; PollEvents runs every waiting event through this.
    void HandleEvent(const SDL_Event& event, Engine& engine);

    bool IsFullscreen() const { return window.IsFullscreen(); }
    void ToggleFullscreen();
    // The placement as it would be saved now.
    std::string PlacementJson() const;

private:
    void HandleWindowEvent(const SDL_Event& event, Engine& engine);
    void LoadPlacement(SdlGlWindow::Options& windowOptions) const;
    void SavePlacement() const;
    void RememberWindowedPlacement();
    void Pace();
    void RefreshScreen();
    // Turns the system's text input on or off as the game asks (Input::BeginTextInput).
    void SyncTextInput();
    glm::vec2 WindowPointToPixels(float x, float y) const;
    glm::vec2 NormalizedToPixels(float x, float y) const;
    // The small finger id for SDL's touch finger id; -1 when an unknown finger lifts.
    int FingerSlot(std::int64_t sdlFinger, bool landing);

    WindowBackendOptions options;
    SdlGlWindow window;
    SdlGamepads gamepads;
    std::uint64_t lastCounter = 0;
    double frameTime = 1.0 / 60.0;  // seconds
    bool paused = false;
    bool quitPosted = false;
    std::vector<std::int64_t> fingers;  // index: our finger id; value: SDL's, -1 when free
    // The last size and position while not full screen, which is what the next run opens at.
    int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;
    std::uint64_t lastPresent = 0;  // performance counter
    bool lostReported = false;
};

}  // namespace engine
