/*
 * Renders small scenes without a visible window and judges the result by reading single pixels
 * back. A test builds cameras, shapes, text or sprites, calls Frame() and compares chosen points
 * with colours worked out by hand. Pixel rows count upwards, so y = 0 is the bottom of the
 * picture. Tests that try several set-ups call FreshScene() first, so that nothing from the
 * previous case is still drawn. Colours are mostly compared with a small tolerance, because
 * blending and lighting round to whole bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "engine/core/Quaternion.h"
#include "engine/render/GL.h"
#include "engine/render/OverlayPainter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

using OffscreenRenderTest = testing_support::RenderTest;

std::string Describe(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Alpha is left out of the comparison, so the fourth number in an expected colour has no effect on
// the result.
bool Near(Color32 actual, Color32 expected, int tolerance = 3) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

// 255 x (ambient 0.3 + light x facing); the facing of the box's front for a light pitched 50 degrees
// down is cos(50 degrees).
constexpr int kAmbientOnly = 77;

// The change is applied to the finished scene just before it is drawn, so each case differs from
// the standard picture in one respect.
struct SceneCase {
    const char* label;
    std::function<void(GameObject& box, Camera& camera, Light& light)> change;
    // What the middle of the frame shows: the box lit, the box in the shade, or no box at all.
    enum { Lit, Shaded, NoBox } centre;
};

// A red box on a green ground plane, seen from the front and a little above, under a blue sky.
TEST_F(OffscreenRenderTest, BoxOnGroundIsVisibleAndLitFromTheLightsSide) {
    const SceneCase cases[] = {
        {"as built", [](GameObject&, Camera&, Light&) {}, SceneCase::Lit},
        {"light from behind the box",
         [](GameObject&, Camera&, Light& light) { light.GetTransform().SetEulerAngles({50, 180, 0}); },
         SceneCase::Shaded},
        {"box layer left out of the culling mask",
         [](GameObject& box, Camera& camera, Light&) {
             // The box moves to layer 8 and the camera clears that one bit of its mask. The ground
             // stays on its own layer and is still drawn.
             box.SetLayer(8);
             camera.cullingMask &= ~(1u << 8);
         },
         SceneCase::NoBox},
        {"box renderer disabled",
         [](GameObject& box, Camera&, Light&) { box.GetComponent<MeshRenderer>()->SetEnabled(false); },
         SceneCase::NoBox},
        {"box object inactive", [](GameObject& box, Camera&, Light&) { box.SetActive(false); },
         SceneCase::NoBox},
        {"box behind the camera",
         [](GameObject& box, Camera&, Light&) { box.GetTransform().SetPosition({0, 3, -20}); },
         SceneCase::NoBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FreshScene();
        // The camera looks at the box's middle, so the centre pixel falls on its front. With the
        // box gone the same line of sight drops 1 for every 4 forward and meets the ground at z =
        // 2, well inside the 10 x 10 plane.
        Camera* camera = AddCamera({0, 1.5f, -4}, {0, 0.5f, 0});
        auto* lightObject = GameObject::Create("Sun");
        lightObject->GetTransform().SetEulerAngles({50, 0, 0});
        Light* light = lightObject->AddComponent<Light>();
        AddShape(PrimitiveType::Plane, {0, 0, 0}, Material::Create(Color::Green));
        MeshRenderer* box = AddShape(PrimitiveType::Box, {0, 0.5f, 0}, Material::Create(Color::Red));
        c.change(box->GetGameObject(), *camera, *light);

        auto frame = Frame();
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->Width(), Width);
        ASSERT_EQ(frame->Height(), Height);
        Color32 centre = frame->GetPixel(Width / 2, Height / 2);
        switch (c.centre) {
            case SceneCase::Lit:
                // With a light of strength 1 the front gets 0.3 + cos 50 = 0.94 of full red, about
                // 240. The limit of 200 is far above the 77 of a box in the shade.
                EXPECT_GT(centre.r, 200) << Describe(centre);
                EXPECT_LT(centre.g, 10) << Describe(centre);
                break;
            case SceneCase::Shaded:
                // A light turned by 180 degrees shines on the back of the box and adds nothing to
                // the front: 255 x 0.3 = 76.5.
                EXPECT_TRUE(Near(centre, {kAmbientOnly, 0, 0, 255}))
                    << "only the ambient light: " << Describe(centre);
                break;
            case SceneCase::NoBox:
                EXPECT_LT(centre.r, 10) << "the ground shows through: " << Describe(centre);
                EXPECT_GT(centre.g, 200) << Describe(centre);
                break;
        }
        // The sky and ground corners are checked in every case, so a change meant for the box must
        // leave the rest of the picture alone.
        Color32 sky = frame->GetPixel(0, Height - 1);
        EXPECT_TRUE(Near(sky, {0, 0, 255, 255})) << "top corner shows the clear colour: " << Describe(sky);
        Color32 ground = frame->GetPixel(2, 2);
        EXPECT_GT(ground.g, 200) << "bottom corner shows the lit ground: " << Describe(ground);
        EXPECT_LT(ground.r, 10) << Describe(ground);
    }
}

TEST_F(OffscreenRenderTest, TextLabelsDrawInTheWorldAndOnTheScreen) {
    const TextSpace spaces[] = {TextSpace::World, TextSpace::Screen};
    for (TextSpace space : spaces) {
        SCOPED_TRACE(space == TextSpace::World ? "world" : "screen");
        FreshScene();
        AddCamera({0, 0, -5}, {0, 0, 0}, Color::Black);
        auto* label = GameObject::Create("Label");
        auto* text = label->AddComponent<TextRenderer>();
        text->text = "Hi!";
        text->space = space;
        // 40 pixels of font size at 40 pixels per unit make the world label about one unit high.
        text->fontSize = 40;
        text->pixelsPerUnit = 40;
        // A screen label is placed in pixels, so it is moved to the middle of the frame. The world
        // label can stay at the origin, where the camera looks.
        if (space == TextSpace::Screen) label->GetTransform().SetPosition({Width / 2.0f, Height / 2.0f, 0});

        auto frame = Frame();
        ASSERT_TRUE(frame);
        // The exact letter shapes are not assumed: enough bright pixels show that text was drawn,
        // and the upper limit catches a filled block in place of letters.
        int lit = 0;
        for (Color32 pixel : frame->Pixels()) lit += pixel.r > 128 ? 1 : 0;
        EXPECT_GT(lit, 40) << "the label left white pixels";
        EXPECT_LT(lit, Width * Height / 4) << "and covered only a small part of the frame";
        EXPECT_EQ(frame->GetPixel(0, 0).r, 0) << "away from the label the clear colour stays";
    }
}

TEST_F(OffscreenRenderTest, TransparentSurfacesBlendFarthestFirst) {
    AddCamera({0, 0, -5}, {0, 0, 0}, Color::Black);
    auto halfRed = Material::Create({1, 0, 0, 0.5f}, ShaderKind::Unlit);
    auto halfBlue = Material::Create({0, 0, 1, 0.5f}, ShaderKind::Unlit);
    halfRed->transparent = halfBlue->transparent = true;
    // Enabled nearest first, so drawing in enable order would come out wrong.
    AddShape(PrimitiveType::Quad, {0, 0, -1}, halfRed)->GetTransform().SetLocalScale(glm::vec3(3));
    // From the camera at z = -5 this quad is 6 away and the red one 4, so this one has to be drawn
    // first.
    AddShape(PrimitiveType::Quad, {0, 0, 1}, halfBlue)->GetTransform().SetLocalScale(glm::vec3(3));

    // The wrong order would swap the two values and give red 64 and blue 128.
    Color32 centre = Frame()->GetPixel(Width / 2, Height / 2);
    // Blue over black, then red over that: red 0.5, blue 0.25.
    EXPECT_TRUE(Near(centre, {128, 0, 64, 255}, 4)) << Describe(centre);
}

// The cameras are made in the order top, whole, overlay, but their depths ask for whole, top,
// overlay. Drawn in creation order, the whole-frame camera would wipe out the upper half.
TEST_F(OffscreenRenderTest, CamerasDrawInDepthOrderIntoTheirRects) {
    Camera* top = AddCamera({0, 0, -5}, {0, 0, 0}, Color::Blue);
    // The rect is in fractions of the frame, here x, y, width and height of the upper half.
    top->rect = {0, 0.5f, 1, 0.5f};
    top->depth = 2;
    Camera* whole = AddCamera({0, 0, -5}, {0, 0, 0}, Color::Red);
    whole->depth = 1;
    Camera* overlay = AddCamera({0, 0, -5}, {0, 0, 0});
    // Only depth is cleared, so the colours left by the two earlier cameras stay wherever the quad
    // does not cover them.
    overlay->clearFlags = CameraClearFlags::DepthOnly;
    overlay->depth = 3;
    overlay->orthographic = true;
    AddShape(PrimitiveType::Quad, {0, 0, 0}, Material::Create(Color::White, ShaderKind::Unlit))
        ->GetGameObject()
        .SetLayer(5);
    // The quad on layer 5 is hidden from both background cameras, so white in the middle can only
    // come from the overlay camera.
    top->cullingMask = whole->cullingMask = ~(1u << 5);
    overlay->cullingMask = 1u << 5;

    auto frame = Frame();
    EXPECT_TRUE(Near(frame->GetPixel(1, 1), {255, 0, 0, 255}))
        << "the lower half keeps the deeper camera's clear";
    EXPECT_TRUE(Near(frame->GetPixel(1, Height - 2), {0, 0, 255, 255}))
        << "the upper camera cleared only its rect";
    EXPECT_TRUE(Near(frame->GetPixel(Width / 2, Height / 2), {255, 255, 255, 255}))
        << "the depth-only camera drew over both";
}

TEST_F(OffscreenRenderTest, CameraDrawsIntoItsTargetTextureInsteadOfTheFrame) {
    Camera* main = AddCamera({0, 0, -5}, {0, 0, 0}, Color::Black);
    // The main camera cannot see the box itself, so the white it shows must have come through the
    // texture.
    main->cullingMask = ~(1u << 3);
    Camera* offscreen = AddCamera({0, 0, -3}, {0, 0, 0}, Color::Red);
    offscreen->targetTexture = std::make_shared<RenderTexture>(32, 32);
    offscreen->cullingMask = 1u << 3;
    offscreen->depth = -1;  // drawn first, so the main camera shows this frame's picture
    AddShape(PrimitiveType::Box, {0, 0, 0}, Material::Create(Color::White, ShaderKind::Unlit))
        ->GetGameObject()
        .SetLayer(3);
    // The picture is shown on a quad the main camera sees, as wide as the view and less tall.
    auto shown = Material::Create(Color::White, ShaderKind::Unlit);
    shown->mainTexture = offscreen->targetTexture;
    AddShape(PrimitiveType::Quad, {0, 0, 0}, shown)->GetTransform().SetLocalScale(glm::vec3(4));

    auto frame = Frame();
    auto target = offscreen->targetTexture->ReadPixels();
    // The texture is read directly first, which tells a failure to draw into it from a failure to
    // show it on the quad.
    EXPECT_TRUE(Near(target->GetPixel(16, 16), {255, 255, 255, 255})) << Describe(target->GetPixel(16, 16));
    EXPECT_TRUE(Near(target->GetPixel(0, 0), {255, 0, 0, 255})) << Describe(target->GetPixel(0, 0));
    EXPECT_TRUE(Near(frame->GetPixel(Width / 2, Height / 2), {255, 255, 255, 255}))
        << "the quad shows the box in the texture's middle: "
        << Describe(frame->GetPixel(Width / 2, Height / 2));
    EXPECT_TRUE(Near(frame->GetPixel(1, Height / 2), {255, 0, 0, 255}))
        << "and the texture's clear colour at its edge: " << Describe(frame->GetPixel(1, Height / 2));
    EXPECT_TRUE(Near(frame->GetPixel(1, 1), {0, 0, 0, 255}))
        << "below the quad, the main camera's clear colour";
}

TEST_F(OffscreenRenderTest, SpritesShowTheirPictureTheRightWayRound) {
    // Two pixels side by side: red on the left, green on the right.
    auto picture = std::make_shared<Texture>(2, 1, std::vector<Color32>{{255, 0, 0, 255}, {0, 255, 0, 255}});
    // Point filtering keeps the two pixels apart; smoothing would mix red and green around the
    // seam.
    picture->filterMode = FilterMode::Point;
    // At one pixel per unit the sprite is 2 units wide and 1 high, and its pivot in the middle
    // puts the seam at the object's position.
    auto sprite = Sprite::Create(picture, {0, 0, 2, 1}, {0.5f, 0.5f}, 1.0f);
    struct Case {
        bool flipX;
        Color32 left, right;
    };
    const Case cases[] = {{false, {255, 0, 0, 255}, {0, 255, 0, 255}},
                          {true, {0, 255, 0, 255}, {255, 0, 0, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flipX ? "flipped" : "as drawn");
        FreshScene();
        AddCamera({0, 0, -2}, {0, 0, 0}, Color::Black);
        auto* spriteRenderer = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
        spriteRenderer->sprite = sprite;
        spriteRenderer->flipX = c.flipX;
        auto frame = Frame();
        // Ten pixels to either side of the middle keeps clear of the seam.
        Color32 left = frame->GetPixel(Width / 2 - 10, Height / 2);
        Color32 right = frame->GetPixel(Width / 2 + 10, Height / 2);
        EXPECT_TRUE(Near(left, c.left)) << Describe(left);
        EXPECT_TRUE(Near(right, c.right)) << Describe(right);
        EXPECT_TRUE(Near(frame->GetPixel(Width / 2, Height / 2 + 40), {0, 0, 0, 255}))
            << "one unit tall, no more";
    }
}

TEST_F(OffscreenRenderTest, OverlayCallbacksDrawOnTopInScreenPixels) {
    AddCamera({0, 0, -5}, {0, 0, 0}, Color::Black);
    AddShape(PrimitiveType::Box, {0, 0, 0}, Material::Create(Color::Red, ShaderKind::Unlit));
    // The callback is only registered here; the drawing happens inside Frame(), after the scene's
    // own shapes.
    renderer->OverlayDrawAction.Add([](OverlayPainter& painter) {
        painter.DrawRect({0, 0, 10, 20}, Color::Green);
        // The clip covers x from 50 to 90 and the white rect x from 40 to 90, so its first ten
        // columns are cut off. Hence x = 60 is white while x = 45 still shows the box.
        painter.SetClipRect(Rect{50, 0, 40, 160});
        painter.DrawRect({40, 70, 50, 20}, Color::White);
        painter.SetClipRect(std::nullopt);
    });
    auto frame = Frame();
    EXPECT_TRUE(Near(frame->GetPixel(5, 10), {0, 255, 0, 255})) << "bottom-left origin";
    EXPECT_TRUE(Near(frame->GetPixel(5, 30), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(frame->GetPixel(60, 80), {255, 255, 255, 255})) << "over the box";
    EXPECT_TRUE(Near(frame->GetPixel(45, 80), {255, 0, 0, 255})) << "clipped away, the box shows";
}

TEST_F(OffscreenRenderTest, ScreenshotIsThePictureTopRowFirst) {
    Camera* lower = AddCamera({0, 0, -5}, {0, 0, 0}, Color::Red);
    lower->rect = {0, 0, 1, 0.5f};
    Camera* upper = AddCamera({0, 0, -5}, {0, 0, 0}, Color::Blue);
    upper->rect = {0, 0.5f, 1, 0.5f};
    // This frame is the reference that the saved file is compared with below.
    auto frame = Frame();

    // The process number keeps test runs at the same time apart. The folder is not made here, so
    // CaptureScreenshot has to create it.
    auto file = std::filesystem::temp_directory_path() / ("mergeisle-shot-" + std::to_string(::getpid())) /
                "shot.png";
    ASSERT_TRUE(renderer->CaptureScreenshot(file));
    auto shot = LoadTexture(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), Width);
    EXPECT_EQ(shot->Height(), Height);
    EXPECT_TRUE(Near(shot->GetPixel(0, Height - 1), {0, 0, 255, 255}))
        << "the upper camera is on top of the file";
    // An exact comparison is possible because PNG loses nothing. It also covers the row order: a
    // file written upside down would have red and blue swapped.
    EXPECT_EQ(shot->Pixels(), frame->Pixels());
    std::filesystem::remove_all(file.parent_path());

    // The window's own framebuffer, which the backend presents, gets the same picture.
    renderer->Render();
    unsigned char windowPixel[4] = {};
    // Framebuffer 0 is the window's own. OpenGL counts rows from the bottom too, so Height - 1
    // reads the top row, where the blue camera draws.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, Height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, windowPixel);
    EXPECT_TRUE(Near({windowPixel[0], windowPixel[1], windowPixel[2], 255}, {0, 0, 255, 255}));

    LogCapture log;
    // No folder can be made under /proc, so saving must fail, return false and name the path in
    // the log.
    EXPECT_FALSE(renderer->CaptureScreenshot("/proc/not-writable/shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/proc/not-writable/shot.png"));
}

}  // namespace
