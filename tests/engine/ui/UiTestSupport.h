#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/EngineCoreTypes.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineFixture.h"

namespace ui_test {

struct Layout {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
};

inline engine::RectTransform& AddElement(engine::GameObject& parent, const std::string& name,
                                         const Layout& layout) {
    auto* object = engine::GameObject::Create(name, &parent.GetTransform());
    auto& rect = engine::RectTransform::Of(*object);
    rect.SetAnchorMin(layout.anchorMin);
    rect.SetAnchorMax(layout.anchorMax);
    rect.SetPivot(layout.pivot);
    rect.SetSizeDelta(layout.sizeDelta);
    rect.SetAnchoredPosition(layout.anchoredPosition);
    return rect;
}

inline engine::Image& AddImage(engine::GameObject& parent, const std::string& name, const Layout& layout,
                               const engine::Color& color) {
    auto& rect = AddElement(parent, name, layout);
    auto* image = rect.GetGameObject().AddComponent<engine::Image>();
    image->color = color;
    return *image;
}

// A root canvas on a new object; overlays keep one canvas unit per pixel unless told otherwise.
inline engine::Canvas& AddCanvas(
    const std::string& name, engine::CanvasRenderMode mode = engine::CanvasRenderMode::ScreenSpaceOverlay) {
    auto* object = engine::GameObject::Create(name);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode = mode;
    return *canvas;
}

// The classes a UI template may name, in a registry installed for as long as this lives.
class InstalledUiTypes {
public:
    InstalledUiTypes() {
        engine::RegisterEngineCoreTypes(registry);
        engine::RegisterRenderTypes(registry);
        engine::RegisterUiTypes(registry);
        engine::TypeRegistry::Install(&registry);
    }
    ~InstalledUiTypes() { engine::TypeRegistry::Install(nullptr); }
    InstalledUiTypes(const InstalledUiTypes&) = delete;
    InstalledUiTypes& operator=(const InstalledUiTypes&) = delete;

private:
    engine::TypeRegistry registry;
};

// A fresh engine with a small 200 x 100 pixel screen, so corners are easy to read.
class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(200, 100);
    }
};

}  // namespace ui_test
