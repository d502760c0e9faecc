#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayPainter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
struct State {
    std::vector<Canvas*> canvases;
    // The engine and renderer the hooks were added to. Only compared with the current ones, never
    // followed: a new one at the same address is told apart by its not holding the token.
    Engine* engine = nullptr;
    CallbackToken frameEndToken = 0;
    Renderer* renderer = nullptr;
    CallbackToken overlayToken = 0;
};

State& Live() {
    static State state;
    return state;
}

// The hooks outlive a reset on purpose: a renderer kept across it must not be subscribed twice.
[[maybe_unused]] const bool registered = [] {
    StaticResets::Register("UiSystem", [] { Live().canvases.clear(); });
    return true;
}();

bool IsCameraCanvas(const Canvas& canvas) {
    return canvas.RenderCamera() != nullptr;
}
}  // namespace

void UiSystem::Attach() {
    State& state = Live();
    if (Engine* engine = Engine::TryCurrent()) {
        if (state.engine != engine || !engine->FrameEndAction.Contains(state.frameEndToken)) {
            state.engine = engine;
            state.frameEndToken = engine->FrameEndAction.Add([] { LayoutAll(); });
        }
    }
    if (Renderer* renderer = Renderer::Current()) {
        if (state.renderer != renderer || !renderer->OverlayDrawAction.Contains(state.overlayToken)) {
            state.renderer = renderer;
            state.overlayToken =
                renderer->OverlayDrawAction.Add([](OverlayPainter& painter) { DrawScreenCanvases(painter); });
        }
    }
}

void UiSystem::Register(Canvas& canvas) {
    auto& canvases = Live().canvases;
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
    Attach();
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(Live().canvases, &canvas);
}

std::vector<Canvas*> UiSystem::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Live().canvases)
        if (canvas->IsRootCanvas()) roots.push_back(canvas);
    return roots;
}

std::vector<Canvas*> UiSystem::ScreenCanvasesInDrawOrder() {
    std::vector<Canvas*> screen;
    for (Canvas* canvas : RootCanvases())
        if (canvas->renderMode != CanvasRenderMode::WorldSpace) screen.push_back(canvas);
    std::stable_sort(screen.begin(), screen.end(), [](const Canvas* a, const Canvas* b) {
        bool aCamera = IsCameraCanvas(*a);
        bool bCamera = IsCameraCanvas(*b);
        if (aCamera != bCamera) return aCamera;
        if (aCamera && a->RenderCamera()->depth != b->RenderCamera()->depth)
            return a->RenderCamera()->depth < b->RenderCamera()->depth;
        return a->sortingOrder < b->sortingOrder;
    });
    return screen;
}

void UiSystem::LayoutAll() {
    Attach();
    for (Canvas* canvas : RootCanvases()) {
        canvas->UpdatePlacement();
        // Nothing about any rectangle changed since this tree was last laid out: its Transforms are
        // where the rectangles put them, and direct moves are read back when asked for.
        if (canvas->laidOutEpoch == RectTransform::LayoutEpoch()) continue;
        RectTransform::SyncTree(canvas->GetGameObject());
        canvas->laidOutEpoch = RectTransform::LayoutEpoch();
    }
}

void UiSystem::DrawScreenCanvases(OverlayPainter& painter) {
    UiDrawList list;
    for (Canvas* canvas : ScreenCanvasesInDrawOrder()) {
        Camera* camera = canvas->RenderCamera();
        // A camera that is off shows nothing, and one drawing into a texture does not draw onto the
        // screen, so neither does its canvas.
        if (camera && (!camera->IsActiveAndEnabled() || camera->targetTexture)) continue;
        list.Clear();
        canvas->BuildDrawList(list);
        if (list.Empty()) continue;
        if (camera) painter.SetClipRect(camera->PixelRect());
        for (const auto& quad : list.Quads()) {
            std::array<glm::vec2, 4> corners;
            bool visible = true;
            for (int i = 0; i < 4; ++i) {
                if (camera) {
                    glm::vec3 screen = camera->WorldToScreenPoint(quad.corners[i]);
                    visible = visible && screen.z > 0.0f;
                    corners[i] = {screen.x, screen.y};
                } else {
                    corners[i] = {quad.corners[i].x, quad.corners[i].y};
                }
            }
            if (visible) painter.DrawQuad(corners, quad.uvs, quad.color, quad.texture.get());
        }
        // The painter's batch points at textures the list keeps alive only until it is cleared.
        painter.Flush();
        if (camera) painter.SetClipRect(std::nullopt);
    }
}

}  // namespace engine
