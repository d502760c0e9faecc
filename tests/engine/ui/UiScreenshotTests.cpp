/*
 * Renders small UI scenes offscreen and checks the colour of chosen pixels in the frame read back.
 * Each test builds cameras and canvases, draws a frame through the fixture, saves the picture for
 * viewing and compares points picked well inside the shapes. The first covers the three canvas
 * render modes with images, text and a button, the second a held joystick and an input field.
 * Pixel y counts from the bottom of the frame, as canvas y does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiRenderFixture.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::AddCanvas;
using ui_test::AddElement;
using ui_test::AddImage;
using ui_test::Near;
using ui_test::PixelCheck;

namespace {

using UiScreenshotTest = ui_test::UiRenderTest;

// Layouts on the 270 x 480 frame, in pixels: the overlay keeps one canvas unit per pixel.
Image& TopLeftBox(GameObject& canvas, const char* name, glm::vec2 size, glm::vec2 from, Color color) {
    // Anchors and pivot all sit at the parent's top-left corner, so the offset is given downwards
    // and its y is negated. A 110 x 60 box at (10, 10) covers x 10..120 and y 410..470 on the
    // 480-pixel frame.
    return AddImage(canvas, name, {{0, 1}, {0, 1}, {0, 1}, size, {from.x, -from.y}}, color);
}

TEST_F(UiScreenshotTest, OverlayCameraAndWorldCanvasesDrawTheirElements) {
    auto* eye = GameObject::Create("Main Camera");
    eye->GetTransform().SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->clearColor = {0.0f, 0.0f, 0.5f, 1.0f};

    Canvas& overlay = AddCanvas("Overlay");
    GameObject& hud = overlay.GetGameObject();
    TopLeftBox(hud, "Red panel", {110, 60}, {10, 10}, Color::Red);

    // A 2 x 2 picture drawn texel for texel: yellow, magenta below; white, green above.
    auto picture = std::make_shared<Texture>(
        2, 2,
        std::vector<Color32>{{255, 255, 0, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}, {0, 255, 0, 255}});
    // Without point filtering the four texels would blend into each other when stretched to 50
    // pixels each, and the sampled colours would be mixtures.
    picture->filterMode = FilterMode::Point;
    Image& sprite = AddImage(hud, "Picture", {{1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10}}, Color::White);
    sprite.sprite = Sprite::Create(picture, {0, 0, 2, 2});

    TopLeftBox(hud, "Bar track", {250, 30}, {10, 120}, {0.2f, 0.2f, 0.2f, 1.0f});
    // Added after the track with the same box, so it draws on top. Half of 250 pixels ends at x =
    // 135; beyond that the track shows through.
    Image& bar = TopLeftBox(hud, "Bar", {250, 30}, {10, 120}, Color::Green);
    bar.imageType = ImageType::Filled;
    bar.SetFillAmount(0.5f);

    Image& backing = TopLeftBox(hud, "Title", {250, 60}, {10, 170}, Color::Black);
    RectTransform& titleArea =
        AddElement(backing.GetGameObject(), "Label", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    auto* title = titleArea.GetGameObject().AddComponent<Text>();
    title->text = "MERGE";
    title->fontSize = 40;
    title->alignment = TextAlignment::Center;
    title->verticalAlignment = VerticalAlignment::Middle;

    Image& face = AddImage(hud, "Button", {{0, 0}, {0, 0}, {0, 0}, {70, 50}, {10, 150}}, Color::White);
    // Being disabled tints the white face a half-transparent grey. Over the sky that gives 99 in
    // red and green, and about 64 more in blue from half of the sky's 128.
    face.GetGameObject().AddComponent<Button>()->SetInteractable(false);

    // Covers x 200..260 and y 20..80, overlapping the 60-pixel strip of the camera canvas, so the
    // sample at (230, 40) shows which of the two is on top.
    AddImage(hud, "Badge", {{1, 0}, {1, 0}, {1, 0}, {60, 60}, {-10, 20}}, Color::White);

    // Drawn under the overlay whatever its sorting order.
    Canvas& board = AddCanvas("Board", CanvasRenderMode::ScreenSpaceCamera);
    board.worldCamera = camera;
    board.planeDistance = 5.0f;
    board.sortingOrder = 50;
    AddImage(board.GetGameObject(), "Strip", {{0, 0}, {1, 0}, {.5f, 0}, {0, 60}, {0, 0}},
             {1.0f, 0.5f, 0.0f, 1.0f});

    Canvas& sign = AddCanvas("Sign", CanvasRenderMode::WorldSpace);
    sign.GetTransform().SetPosition({0, -2.5f, 0});
    // Scales 200 canvas units down to 2 world units, so the sign is a modest square in front of
    // the camera.
    sign.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    sign.GetRectTransform().SetSizeDelta({200, 200});
    AddImage(sign.GetGameObject(), "Face", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, Color::Cyan);
    // Asks the camera where the centre lands, so the check does not depend on a hand-computed
    // projection.
    glm::vec3 signCentre = camera->WorldToScreenPoint({0, -2.5f, 0});

    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Keep("ui-elements.png"));

    // Samples keep away from edges, and the comparison allows a few steps per channel. Expected
    // values are the float colours times 255: 0.2 becomes 51 and 0.5 becomes 128.
    const PixelCheck checks[] = {
        {"red panel", 30, 450, {255, 0, 0, 255}},
        {"picture, lower left texel", 185, 395, {255, 255, 0, 255}},
        {"picture, lower right texel", 235, 395, {255, 0, 255, 255}},
        {"picture, upper left texel", 185, 445, {255, 255, 255, 255}},
        {"picture, upper right texel", 235, 445, {0, 255, 0, 255}},
        {"filled half of the bar", 50, 345, {0, 255, 0, 255}},
        {"empty half of the bar shows its track", 220, 345, {51, 51, 51, 255}},
        {"title backing", 14, 254, {0, 0, 0, 255}},
        {"disabled button, half transparent grey over the sky", 45, 175, {99, 99, 163, 255}},
        {"badge over the camera canvas", 230, 40, {255, 255, 255, 255}},
        {"camera canvas strip", 135, 30, {255, 128, 0, 255}},
        {"world canvas", static_cast<int>(signCentre.x), static_cast<int>(signCentre.y), {0, 255, 255, 255}},
        {"sky between the elements", 200, 220, {0, 0, 128, 255}},
    };
    for (const auto& check : checks) EXPECT_TRUE(Near(*frame, check));
    // The area is exactly the black title box, so bright pixels there can come from nothing but
    // the glyphs. The strip counted next starts at y = 200, just above the button.
    EXPECT_GT(ui_test::BrightPixels(*frame, 10, 250, 260, 310), 150) << "the title's glyphs";
    EXPECT_EQ(ui_test::BrightPixels(*frame, 10, 200, 260, 250), 0) << "nothing white leaks below the title";
}

TEST_F(UiScreenshotTest, AJoysticksKnobAndAnInputFieldsSelectionAndCaretShow) {
    auto* eye = GameObject::Create("Main Camera");
    eye->AddComponent<Camera>()->clearColor = {0.0f, 0.0f, 0.5f, 1.0f};
    GameObject& hud = AddCanvas("Overlay").GetGameObject();

    // A stick held to the right: the knob sits on the base's right edge.
    Image& base = AddImage(hud, "Joystick", {{0, 0}, {0, 0}, {.5f, .5f}, {120, 120}, {80, 80}}, Color::Gray);
    // At rest the knob would span x 55..105. The sample at x = 138 turns black only if the knob
    // has moved more than 30 pixels to the right.
    Image& knob = AddImage(base.GetGameObject(), "Knob",
                           {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {50, 50}, {0, 0}}, Color::Black);
    auto* joystick = base.GetGameObject().AddComponent<Joystick>();
    joystick->handle = &knob.GetRectTransform();
    joystick->Hold({1.0f, 0.0f});

    Image& box = AddImage(hud, "Field", {{0, 0}, {0, 0}, {.5f, .5f}, {230, 50}, {135, 400}}, Color::White);
    RectTransform& area =
        AddElement(box.GetGameObject(), "Text", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    auto* label = area.GetGameObject().AddComponent<Text>();
    label->fontSize = 30;
    label->color = Color::Black;
    label->wrap = false;
    label->verticalAlignment = VerticalAlignment::Middle;
    auto* field = box.GetGameObject().AddComponent<InputField>();
    field->textComponent = label;
    // Keeps the caret from blinking, so the single captured frame does not depend on when it is
    // taken.
    field->caretBlinkRate = 0.0f;
    field->SetTextWithoutNotify("Merge");
    field->ActivateInputField();
    // Selects the first two letters, which puts the caret between the second and third.
    field->SetSelection(0, 2);
    // The caret's drawing joins the text in the frame after the field first sees it.
    Frames(1);

    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Keep("ui-controls.png"));
    // The shapes are relative to the field's centre, so (135, 400) is added to get frame pixels.
    // Asking the field avoids relying on the widths of glyphs.
    InputField::CaretShape shape = field->ShapeFor(1.0f);
    const int caretX = static_cast<int>(135 + shape.caret.Center().x);
    // Two pixels under the selection's top edge, to sample its fill rather than the black letters
    // drawn over it.
    const int selectionTop = static_cast<int>(400 + shape.selection.YMax()) - 2;
    // Both selection samples lie on the same row, so the difference in colour shows where the
    // highlight stops horizontally.
    const PixelCheck checks[] = {
        {"knob at the base's right edge", 138, 80, {0, 0, 0, 255}},
        {"base left of the centre, where the knob was", 50, 80, {128, 128, 128, 255}},
        {"selection over the first letters", 23, selectionTop, {190, 219, 255, 255}},
        {"no selection after them", 200, selectionTop, {255, 255, 255, 255}},
        {"the caret at the selection's end", caretX, 400, {51, 51, 51, 255}},
    };
    for (const auto& check : checks) EXPECT_TRUE(Near(*frame, check));
}

}  // namespace
