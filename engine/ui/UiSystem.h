#pragma once

#include <vector>

namespace engine {

class Canvas;
class OverlayPainter;

// Keeps the live canvases, lays them out at the end of every frame (after the after-every-frame calls,
// before the frame is drawn) and draws the screen canvases in the renderer's overlay pass. With no
// renderer (plain headless) the layout still runs and nothing is drawn.
class UiSystem {
public:
    static void Register(Canvas& canvas);
    static void Unregister(Canvas& canvas);
    // Enabled canvases with no canvas above them, in the order they were enabled.
    static std::vector<Canvas*> RootCanvases();
    // Screen canvases in draw order: camera canvases by their camera's depth, then the overlays, each
    // by sorting order.
    static std::vector<Canvas*> ScreenCanvasesInDrawOrder();

    // The layout pass: every root canvas takes its place and its tree follows, parents first.
    static void LayoutAll();
    static void DrawScreenCanvases(OverlayPainter& painter);

private:
    // Follows the current engine's frame end and the current renderer's overlay pass.
    static void Attach();
};

}  // namespace engine
