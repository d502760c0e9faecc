#pragma once

#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

// An SDL window holding a current OpenGL 3.3 core context. Shared by the backends that draw.
class SdlGlWindow {
public:
    struct Options {
        std::string title = "Merge Isle";
        int width = 540;          // window points
        int height = 960;         // window points
        std::optional<int> x, y;  // window points on the desktop; unset: centred
        bool visible = true;
        bool resizable = true;
        bool highDpi = true;
        bool vsync = true;
        bool fullscreen = false;  // the desktop's size, without changing its mode
        // Shrinks the asked size, keeping its shape, until it fits the display's usable bounds (the
        // desktop less task bars), and moves an unset or off-screen position inside them.
        bool fitToDisplay = false;
        int minimumWidth = 0;   // window points; 0: no minimum
        int minimumHeight = 0;  // window points
    };

    SdlGlWindow() = default;
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    // Brings up SDL's video, the window and the context; false (logged with SDL's reason) on failure.
    bool Open(const Options& options);
    void Close();
    // Forgets the window, its context and the video subsystem without closing any of them: for a
    // window whose window system is gone, where closing would only ask the dead connection to do it.
    void Abandon();
    bool IsOpen() const { return window != nullptr; }

    SDL_Window* Handle() const { return window; }
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    void Position(int& x, int& y) const;
    float Dpi() const;
    // Frames a second of the display the window is on; 0 when it does not say.
    int RefreshRate() const;
    // Swapping waits for the display (vsync was asked for and granted).
    bool VsyncOn() const { return vsyncOn; }
    bool IsFullscreen() const;
    void SetFullscreen(bool on);
    // Minimised or hidden: nothing drawn is seen.
    bool IsOutOfSight() const;
    void Swap();

private:
    // Moves a window placed elsewhere than asked to where it was asked for.
    void KeepAskedPosition(int x, int y);
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool videoStarted = false;
    bool vsyncOn = false;
};

// The size (window points) that fits inside the usable area keeping the asked shape; the asked size
// when it fits or the area is unknown (0).
void FitSizeInto(int& width, int& height, int usableWidth, int usableHeight);

}  // namespace engine
