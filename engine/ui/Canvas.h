#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

namespace engine {

class Graphic;
class RectTransform;
class UiDrawList;

enum class CanvasRenderMode {
    // Over everything, in screen pixels; the canvas covers the screen.
    ScreenSpaceOverlay,
    // On a plane planeDistance in front of worldCamera, covering that camera's view; without a camera
    // it behaves as an overlay. Drawn over the camera's finished picture, clipped to its rect, so 3D
    // objects in front of the plane do not cover it; a camera drawing into a texture shows none.
    ScreenSpaceCamera,
    // Placed in the world by its Transform and drawn by the cameras like any surface.
    WorldSpace,
};

enum class CanvasScaleMode {
    // One canvas unit is scaleFactor pixels.
    ConstantPixelSize,
    // The canvas keeps referenceResolution units across the screen, matched on width (0), height (1)
    // or a mix, so a layout made for one phone holds on every screen.
    ScaleWithScreenSize,
};

// The root of a UI tree: its RectTransform is the area its elements are laid out in. Root canvases are
// laid out at the end of every frame and drawn in increasing sortingOrder (camera canvases first, by
// their camera's depth, then the overlays); inside a tree, children draw over their parents and later
// siblings over earlier ones. A canvas under another canvas is part of its parent's tree: it is drawn
// with it, in its place, and hides its subtree when disabled.
class Canvas : public Drawable {
public:
    Canvas();
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;       // ScreenSpaceCamera: the camera it is seen through; WorldSpace: for input
    float planeDistance = 100.0f;  // world units in front of worldCamera
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                         // pixels per canvas unit under ConstantPixelSize
    glm::vec2 referenceResolution{1080.0f, 1920.0f};  // canvas units; portrait phone
    float matchWidthOrHeight = 0.5f;                  // 0 matches the width, 1 the height
    // sortingOrder (from Drawable) orders root canvases: higher numbers draw on top.

    bool IsRootCanvas() const;
    // The top canvas of this tree (itself when it is one).
    Canvas& RootCanvas();
    // Screen pixels per canvas unit; 1 for a world canvas.
    float ScaleFactor() const;
    // The screen area the canvas covers, in pixels: the screen, or its camera's part of it.
    Rect PixelRect() const;
    // The camera a screen point must go through to reach this canvas: null for an overlay, the canvas
    // camera for a camera canvas, worldCamera or else the main camera for a world canvas.
    Camera* EventCamera() const;
    // The camera a camera canvas is placed in front of and projected through; null for the other
    // modes and for a camera canvas without one (which then behaves as an overlay).
    Camera* RenderCamera() const;
    // The canvas area as seen: overlay and camera canvases take their place over the screen or in front
    // of their camera. Runs in the layout pass; queries that need it call it themselves.
    void UpdatePlacement();
    RectTransform& GetRectTransform();

    // Everything the tree shows this frame, in draw order; corners in world space (screen pixels for
    // an overlay).
    void BuildDrawList(UiDrawList& list);
    // The enabled graphics of the tree on active objects, in draw order (a nested canvas that is
    // switched off hides its subtree), kept until the tree's revision moves, so a pointer hit test
    // does not walk the tree. Whether each is a raycast target is for the caller to read.
    const std::vector<Ref<Graphic>>& GraphicsInDrawOrder();

    Bounds WorldBounds() const override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void CollectDraws(std::vector<DrawCall>& calls) override;

private:
    struct Batch;
    float ScaleFor(const glm::vec2& pixels) const;
    std::vector<std::unique_ptr<Batch>> batches;  // world canvases: one mesh per run of one texture
    friend class UiSystem;
    std::uint64_t laidOutEpoch = 0;  // the layout epoch of the tree's last layout pass
    std::vector<Ref<Graphic>> graphics;
    bool graphicsKnown = false;
    std::uint64_t graphicsRevision = 0;  // the tree revision the graphics were gathered at
};

}  // namespace engine
