#pragma once

#include <optional>

#include "engine/core/Geometry.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// Facts about the screen the game draws to, kept up to date by the platform backend. Sizes are in
// pixels (the drawable size on high-DPI displays, not window points); the origin is bottom-left.
class Screen {
public:
    static constexpr int DefaultWidth = 540;   // pixels; portrait 9:16
    static constexpr int DefaultHeight = 960;  // pixels

    static int Width();
    static int Height();
    static float Dpi();  // dots per inch; 0 when the display does not say
    // The part of the screen free of notches and rounded corners; the whole screen unless set.
    static Rect SafeArea();
    // Taken from the size (taller than wide reads as portrait) unless set.
    static ScreenOrientation GetOrientation();

    // Negative sizes are refused with an error; 0 is allowed for a minimised window.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
    static void SetOrientation(ScreenOrientation orientation);
    static void ClearOrientation();  // back to following the size
    // Whether the game fills the screen rather than a window: what the window backend last
    // reported, else what was last asked for (headless there is no window to change).
    static bool FullScreen();
    // Asks for full screen or a window; the window backend follows at its next poll of events.
    static void SetFullScreen(bool on);
    // For the backend: the request not followed yet, handed out once.
    static std::optional<bool> TakeFullScreenRequest();
    // For the backend: what the window is now.
    static void ReportFullScreen(bool on);
    // Back to the start-up screen: the default size, no dpi, safe area or orientation (the static
    // resets).
    static void Reset();
};

}  // namespace engine
