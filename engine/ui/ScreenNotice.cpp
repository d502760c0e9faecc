/*
 * Builds a notice as a small tree of objects: an overlay canvas at the root, a coloured strip
 * below it and the text inside the strip. Each call creates another tree and returns its root.
 */
#include "engine/ui/ScreenNotice.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Canvas units on a 1080 x 1920 reference screen.
constexpr float kStripHeight = 150.0f;
constexpr float kMargin = 24.0f;
// Overlay canvases are drawn in rising sortingOrder, so one with a higher value would still cover
// the notice.
constexpr int kAboveEverything = 32000;
}  // namespace

GameObject* ShowScreenNotice(const std::string& text) {
    auto* root = GameObject::Create("Screen Notice");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->sortingOrder = kAboveEverything;

    auto* strip = GameObject::Create("Backing", &root->GetTransform());
    auto& stripRect = RectTransform::Of(*strip);
    // Anchored to the top edge at full width: on a canvas 1920 high the strip spans y 1770 to
    // 1920.
    stripRect.SetAnchorsAndOffsets({0, 1}, {1, 1}, {0, -kStripHeight}, {0, 0});
    auto* backing = strip->AddComponent<Image>();
    backing->color = {0.55f, 0.08f, 0.08f, 0.92f};
    backing->raycastTarget = false;

    auto* label = GameObject::Create("Text", &strip->GetTransform());
    // Leaves 24 units at each side and 12 above and below, so the text has 126 of the strip's 150
    // units.
    RectTransform::Of(*label).SetAnchorsAndOffsets({0, 0}, {1, 1}, {kMargin, kMargin * 0.5f},
                                                   {-kMargin, -kMargin * 0.5f});
    auto* shown = label->AddComponent<Text>();
    shown->text = text;
    shown->color = Color::White;
    shown->raycastTarget = false;
    shown->alignment = TextAlignment::Center;
    shown->verticalAlignment = VerticalAlignment::Middle;
    shown->bestFit = true;
    shown->minFontSize = 18.0f;
    shown->maxFontSize = 40.0f;

    // Keeping the root keeps its children with it.
    KeepAcrossSceneLoads(root);
    return root;
}

}  // namespace engine
