#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayPainter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
bool IsCameraCanvas(const Canvas& canvas) {
    return canvas.RenderCamera() != nullptr;
}
}  // namespace

UiSystem::UiSystem() : alive(std::make_shared<UiSystem*>(this)) {}

UiSystem::~UiSystem() = default;

void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases, &canvas);
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : canvases)
        if (canvas->IsRootCanvas()) roots.push_back(canvas);
    return roots;
}

std::vector<Canvas*> UiSystem::ScreenCanvasesInDrawOrder() const {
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
    for (Canvas* canvas : RootCanvases()) {
        canvas->UpdatePlacement();
        // Nothing about any rectangle changed since this tree was last laid out: its Transforms are
        // where the rectangles put them, and direct moves are read back when asked for.
        if (canvas->laidOutEpoch == RectTransform::LayoutEpoch()) continue;
        RectTransform::SyncTree(canvas->GetGameObject());
        canvas->laidOutEpoch = RectTransform::LayoutEpoch();
    }
}

void UiSystem::JoinOverlayPass(Renderer& renderer) {
    if (overlayRenderer == &renderer && renderer.OverlayDrawAction.Contains(overlayToken)) return;
    overlayRenderer = &renderer;
    overlayToken =
        renderer.OverlayDrawAction.Add([system = std::weak_ptr<UiSystem*>(alive)](OverlayPainter& painter) {
            if (auto live = system.lock()) (*live)->DrawScreenCanvases(painter);
        });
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

void UiSystem::Add(EventSystem& system) {
    if (std::find(eventSystems.begin(), eventSystems.end(), &system) == eventSystems.end())
        eventSystems.push_back(&system);
}

void UiSystem::Remove(EventSystem& system) {
    std::erase(eventSystems, &system);
}

EventSystem* UiSystem::CurrentEventSystem() const {
    for (EventSystem* system : eventSystems)
        if (system->IsActiveAndEnabled()) return system;
    return nullptr;
}

void UiSystem::DispatchPointerEvents() {
    // A snapshot: a receiver may switch event systems on or off. One switched off on the way is
    // skipped; one switched on waits for the next frame.
    const std::vector<Ref<EventSystem>> systems(eventSystems.begin(), eventSystems.end());
    for (const Ref<EventSystem>& handle : systems) {
        EventSystem* system = handle.Get();
        if (!system || !system->IsActiveAndEnabled()) continue;
        Engine::Guard(*system, "the pointer events", [system] { system->Dispatch(); });
    }
}

}  // namespace engine
