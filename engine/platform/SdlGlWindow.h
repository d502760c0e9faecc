#pragma once

#include <string>

struct SDL_Window;

namespace engine {

// An SDL window holding a current OpenGL 3.3 core context. Shared by the backends that draw.
class SdlGlWindow {
public:
    struct Options {
        std::string title = "Merge Isle";
        int width = 540;   // window points
        int height = 960;  // window points
        bool visible = true;
        bool resizable = true;
        bool highDpi = true;
        bool vsync = true;
    };

    SdlGlWindow() = default;
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    // Brings up SDL's video, the window and the context; false (logged with SDL's reason) on failure.
    bool Open(const Options& options);
    void Close();
    bool IsOpen() const { return window != nullptr; }

    SDL_Window* Handle() const { return window; }
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    float Dpi() const;
    void Swap();

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool videoStarted = false;
};

}  // namespace engine
