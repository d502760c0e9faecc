#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/platform/Screen.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Zelk::General {

// The margins a screen orientation gets when the platform says the whole screen is free, as anchors
// (fractions of the canvas, 0..1).
class SafeAreaInfo {
public:
    engine::ScreenOrientation screenOrientation = engine::ScreenOrientation::Portrait;
    glm::vec2 safeAnchorMin{0.0f, 0.0f};
    glm::vec2 safeAnchorMax{1.0f, 1.0f};

    SafeAreaInfo() = default;
    SafeAreaInfo(engine::ScreenOrientation orientation, glm::vec2 anchorMin, glm::vec2 anchorMax)
        : screenOrientation(orientation), safeAnchorMin(anchorMin), safeAnchorMax(anchorMax) {}

    engine::ScreenOrientation ScreenOrientation() const { return screenOrientation; }
    glm::vec2 SafeAnchorMin() const { return safeAnchorMin; }
    glm::vec2 SafeAnchorMax() const { return safeAnchorMax; }
};

// Keeps a UI panel, the immediate child of a canvas, inside the part of the screen that notches and
// rounded corners leave free. A phone that reports its whole screen as free on an axis gets that
// axis's margins from a table per orientation instead; a desktop window is all safe and keeps the
// whole screen.
class ScreenSafeArea : public engine::Behaviour {
public:
    bool editorUsesDefaultSafeSpace = true;
    std::vector<SafeAreaInfo> defaultSafeAreaInfos = DefaultSafeAreaInfos();

    static std::vector<SafeAreaInfo> DefaultSafeAreaInfos();
    // The table's first row for the orientation; a full-screen row when none matches.
    SafeAreaInfo DefaultRowFor(engine::ScreenOrientation orientation) const;
    // Fits the panel to the platform's safe area when it changed since it was last applied.
    void Refresh();
    // Fits the panel to a safe area (pixels, origin bottom-left).
    void ApplySafeArea(const engine::Rect& safeArea);
    // Editing aids: the present orientation's table margins, or (with editorUsesDefaultSafeSpace
    // cleared) the whole screen.
    void ApplyDefaultSafeArea();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Initialise();
    engine::ScreenOrientation PresentOrientation() const;

    engine::Ref<engine::RectTransform> thisRectTransform;
    engine::Rect lastSafeArea;
    engine::Ref<engine::Canvas> canvas;
    bool isInitialized = false;
};

}  // namespace Zelk::General
