#include "game/ui/ScreenSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Zelk::General {

namespace {

bool SameArea(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

std::vector<SafeAreaInfo> ScreenSafeArea::DefaultSafeAreaInfos() {
    using engine::ScreenOrientation;
    return {{ScreenOrientation::Portrait, {0.0f, 0.04187192f}, {1.0f, 0.9458128f}},
            {ScreenOrientation::PortraitUpsideDown, {0.0f, 0.0541872f}, {1.0f, 0.9581281f}},
            {ScreenOrientation::LandscapeLeft, {0.055f, 0.0f}, {0.945f, 1.0f}},
            {ScreenOrientation::LandscapeRight, {0.055f, 0.0f}, {0.945f, 1.0f}}};
}

SafeAreaInfo ScreenSafeArea::DefaultRowFor(engine::ScreenOrientation orientation) const {
    for (const auto& row : defaultSafeAreaInfos)
        if (row.ScreenOrientation() == orientation) return row;
    return SafeAreaInfo(orientation, {0.0f, 0.0f}, {1.0f, 1.0f});
}

void ScreenSafeArea::OnCreate() {
    Initialise();
}

void ScreenSafeArea::Initialise() {
    thisRectTransform = GetComponent<engine::RectTransform>();
    auto* parent = GetTransform().Parent();
    auto* parentCanvas = parent ? parent->Owner().GetComponent<engine::Canvas>() : nullptr;
    if (parentCanvas) {
        canvas = parentCanvas;
        isInitialized = true;
    } else {
        engine::Log::Error("Screen Safe Area cannot function when not the immediate child of a Canvas");
    }
}

void ScreenSafeArea::OnStart() {
    // Fitted once now rather than on the first change, so a phone that starts with a notch has the
    // panel clear of it from the first frame.
    lastSafeArea = engine::Screen::SafeArea();
    ApplySafeArea(lastSafeArea);
}

void ScreenSafeArea::OnUpdate() {
    Refresh();
}

void ScreenSafeArea::Refresh() {
    if (!isInitialized) Initialise();
    const engine::Rect present = engine::Screen::SafeArea();
    if (SameArea(present, lastSafeArea)) return;
    lastSafeArea = present;
    ApplySafeArea(present);
}

engine::ScreenOrientation ScreenSafeArea::PresentOrientation() const {
    if (!engine::Input::IsEditor()) return engine::Screen::GetOrientation();
    return engine::Screen::Width() > engine::Screen::Height() ? engine::ScreenOrientation::LandscapeLeft
                                                              : engine::ScreenOrientation::Portrait;
}

void ScreenSafeArea::ApplySafeArea(const engine::Rect& safeArea) {
    auto* rect = thisRectTransform.Get();
    if (!rect) return;
    auto* within = canvas.Get() ? canvas.Get() : rect->GetCanvas();
    if (!within) return;
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->GetTransform().SetLocalScale(glm::vec3(1.0f));
    const engine::Rect pixels = within->PixelRect();
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) return;  // a minimised window
    glm::vec2 min{safeArea.XMin() / pixels.width, safeArea.YMin() / pixels.height};
    glm::vec2 max{safeArea.XMax() / pixels.width, safeArea.YMax() / pixels.height};
    // Phones that cannot tell their notch report the whole screen; a desktop window truly is all free.
    if (engine::Input::IsHandheld()) {
        const SafeAreaInfo row = DefaultRowFor(PresentOrientation());
        for (int axis = 0; axis < 2; ++axis) {
            if (engine::Approximately(min[axis], 0.0f) && engine::Approximately(max[axis], 1.0f)) {
                min[axis] = row.SafeAnchorMin()[axis];
                max[axis] = row.SafeAnchorMax()[axis];
            }
        }
    }
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
}

void ScreenSafeArea::ApplyDefaultSafeArea() {
    auto* rect = thisRectTransform.Get();
    if (!rect) return;
    const SafeAreaInfo row = editorUsesDefaultSafeSpace ? DefaultRowFor(PresentOrientation())
                                                        : SafeAreaInfo(PresentOrientation(), {0, 0}, {1, 1});
    rect->SetAnchorMin(row.SafeAnchorMin());
    rect->SetAnchorMax(row.SafeAnchorMax());
}

}  // namespace Zelk::General
