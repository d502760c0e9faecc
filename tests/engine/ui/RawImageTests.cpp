/*
 * Renders RawImage elements on an overlay canvas and compares single pixels of the finished frame
 * with expected colours, then fills the same component from a JSON template. The rendering test
 * draws whole frames, because one image shows a texture that a second camera has to fill first.
 * The template test compares no pixels and looks only at the fields of the created component.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/UiRenderFixture.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::AddCanvas;
using ui_test::AddElement;
using ui_test::Near;
using ui_test::PixelCheck;

namespace {

using RawImageRenderTest = ui_test::UiRenderTest;
using RawImageDataTest = ui_test::UiTest;

// Both anchors sit on the canvas's bottom-left corner and the pivot is central, so centre is
// measured from that corner. A centre of {70, 380} with size {100, 100} covers x 20 to 120 and y
// 330 to 430.
RawImage& AddRawImage(GameObject& canvas, const char* name, glm::vec2 centre, glm::vec2 size) {
    RectTransform& area = AddElement(canvas, name, {{0, 0}, {0, 0}, {.5f, .5f}, size, centre});
    return *area.GetGameObject().AddComponent<RawImage>();
}

// A second camera draws into a texture that the UI shows; the picture is the one drawn in the same
// frame, whatever the camera's depth.
TEST_F(RawImageRenderTest, ShowsTheRenderTextureACameraDrewThisFrameAndItsUvRect) {
    constexpr int PreviewLayer = 8;
    auto* main = GameObject::Create("Main Camera")->AddComponent<Camera>();
    main->clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    // Leaves the model's layer out of the main view, so red can reach the frame only through the
    // UI.
    main->cullingMask = ~(1u << PreviewLayer);
    auto* previewEye = GameObject::Create("Preview Camera")->AddComponent<Camera>();
    previewEye->GetTransform().SetPosition({0, 0, -10});
    previewEye->orthographic = true;
    // Half the view's height: y runs from -1 to 1, and the box at y 0.5 covers 0 to 1.
    previewEye->orthographicSize = 1.0f;
    previewEye->depth = 10.0f;
    previewEye->cullingMask = 1u << PreviewLayer;
    previewEye->clearColor = {0.0f, 1.0f, 0.0f, 1.0f};
    previewEye->targetTexture = std::make_shared<RenderTexture>(32, 32);
    // Fills the upper half of the preview camera's view, so the picture must come out the right way up.
    auto* model = GameObject::Create("Model");
    model->SetLayer(PreviewLayer);
    model->GetTransform().SetPosition({0, 0.5f, 0});
    model->GetTransform().SetLocalScale({4, 1, 1});
    auto* shape = model->AddComponent<MeshRenderer>();
    shape->mesh = MeshFactory::Primitive(PrimitiveType::Box);
    shape->material = Material::Create(Color::Red, ShaderKind::Unlit);

    GameObject& hud = AddCanvas("Overlay").GetGameObject();
    RawImage& preview = AddRawImage(hud, "Preview", {70, 380}, {100, 100});
    preview.texture = previewEye->targetTexture;

    // Yellow, magenta below; white, green above. The uv rect takes the right column only.
    auto picture = std::make_shared<Texture>(
        2, 2,
        std::vector<Color32>{{255, 255, 0, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}, {0, 255, 0, 255}});
    // Point sampling keeps the four texels as flat blocks; blending would shift the colours near
    // their borders.
    picture->filterMode = FilterMode::Point;
    RawImage& column = AddRawImage(hud, "Column", {200, 100}, {100, 100});
    column.texture = picture;
    column.uvRect = {0.5f, 0.0f, 0.5f, 1.0f};
    RawImage& plain = AddRawImage(hud, "Plain", {200, 380}, {60, 60});
    plain.color = Color::Red;

    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    // The column covers x 150 to 250, and both lower samples expect magenta. With the whole
    // texture shown, x = 160 would fall in the yellow texel instead.
    for (const PixelCheck& check : {
             PixelCheck{"preview, lower half", 70, 350, {0, 255, 0, 255}},
             PixelCheck{"preview, upper half", 70, 410, {255, 0, 0, 255}},
             PixelCheck{"beside the preview", 70, 300, {0, 0, 0, 255}},
             PixelCheck{"column, lower left", 160, 60, {255, 0, 255, 255}},
             PixelCheck{"column, lower right", 240, 60, {255, 0, 255, 255}},
             PixelCheck{"column, upper left", 160, 140, {0, 255, 0, 255}},
             PixelCheck{"no texture: the colour", 200, 380, {255, 0, 0, 255}},
         })
        EXPECT_TRUE(Near(*frame, check));

    // Only the clear colour changes, so a picture kept from the first frame would still be green
    // here.
    previewEye->clearColor = {0.0f, 0.0f, 1.0f, 1.0f};
    frame = Frame();
    EXPECT_TRUE(Near(*frame, {"preview, next frame", 70, 350, {0, 0, 255, 255}}));
}

TEST_F(RawImageDataTest, ReadsItsColourAndUvRectFromATemplate) {
    ui_test::InstalledUiTypes types;
    LogCapture log;
    auto source = Template::FromDocument(Json::parse(R"({"root": {"id": 1, "name": "Preview",
        "components": [{"type": "RawImage", "id": 2, "color": "#FF000080",
                        "uvRect": {"x": 0.25, "y": 0.5, "width": 0.5, "height": 0.25}}]}})"),
                                         "raw image test");
    ASSERT_NE(source, nullptr);
    auto* image = Instantiate<RawImage>(*source);
    ASSERT_NE(image, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();
    // The last two hex digits are alpha: 0x80 is 128 of 255.
    EXPECT_FLOAT_EQ(image->color.a, 128.0f / 255.0f);
    EXPECT_EQ(image->uvRect.Min(), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(image->uvRect.Size(), glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(image->texture, nullptr);
}

}  // namespace
