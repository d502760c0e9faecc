/*
 * Checks where UI rectangles end up on the screen and how screen points map back onto them. Tests
 * build a canvas, hang elements from it with a Layout, then compare world corners, sizes or
 * anchored positions with values worked out by hand, mostly for a 200 x 100 screen. Some reads
 * come straight after a change and others after a frame, because both paths have to give the
 * current layout. Tests that loop over cases destroy their objects and run a frame before building
 * the next case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::AddCanvas;
using ui_test::AddElement;
using ui_test::Layout;

namespace {

using RectTransformTest = ui_test::UiTest;

// Compares two opposite corners, index 0 at the bottom left and index 2 at the top right, which is
// enough for a rectangle that isn't rotated. Depth is ignored. On an overlay canvas these world
// coordinates are screen pixels.
void ExpectCorners(RectTransform& rect, glm::vec2 bottomLeft, glm::vec2 topRight) {
    auto corners = rect.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, bottomLeft.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, bottomLeft.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, topRight.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, topRight.y, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleInsideItsParent) {
    struct Case {
        const char* label;
        // Given in the order anchor min, anchor max, pivot, size delta, anchored position.
        Layout layout;
        glm::vec3 scale;
        glm::vec2 bottomLeft, topRight;  // screen pixels on a 200 x 100 overlay
    };
    // The size is the anchors' span of the parent plus the size delta, and the pivot sits at the
    // anchored position from the anchors. For the inset case that is 200 - 20 by 100 - 10, or 180
    // x 90 around (100, 50), giving 10 to 190 and 5 to 95. In the scaled case the pivot is the
    // bottom-left corner, so (100, 50) stays put while 40 x 20 grows to 80 x 40.
    const Case cases[] = {
        {"fixed size in the middle",
         {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {40, 20}, {0, 0}},
         {1, 1, 1},
         {80, 40},
         {120, 60}},
        {"stretched with an inset",
         {{0, 0}, {1, 1}, {.5f, .5f}, {-20, -10}, {0, 0}},
         {1, 1, 1},
         {10, 5},
         {190, 95}},
        {"pinned to the top-right corner",
         {{1, 1}, {1, 1}, {1, 1}, {30, 30}, {-5, -5}},
         {1, 1, 1},
         {165, 65},
         {195, 95}},
        {"strip along the bottom", {{0, 0}, {1, 0}, {.5f, 0}, {0, 12}, {0, 4}}, {1, 1, 1}, {0, 4}, {200, 16}},
        {"scaled about its pivot",
         {{.5f, .5f}, {.5f, .5f}, {0, 0}, {40, 20}, {0, 0}},
         {2, 2, 1},
         {100, 50},
         {180, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Canvas& canvas = AddCanvas("Canvas");
        RectTransform& rect = AddElement(canvas.GetGameObject(), "Element", c.layout);
        rect.GetTransform().SetLocalScale(c.scale);
        ExpectCorners(rect, c.bottomLeft, c.topRight);
        Destroy(&canvas.GetGameObject());
        Frames(1);
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSizeAndKeepTheirAnchoredPosition) {
    Canvas& canvas = AddCanvas("Canvas");
    RectTransform& panel =
        AddElement(canvas.GetGameObject(), "Panel", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    // Anchor and pivot are both the top-right corner, so the badge's own corner lies 2 in from the
    // panel's: (198, 98) while the panel fills the screen.
    RectTransform& badge =
        AddElement(panel.GetGameObject(), "Badge", {{1, 1}, {1, 1}, {1, 1}, {10, 10}, {-2, -2}});
    ExpectCorners(badge, {188, 88}, {198, 98});

    // The panel shrinks in code: the badge moves with its corner at once, before any frame runs.
    panel.SetSizeDelta({-100, -50});
    // The panel is now 100 x 50 around (100, 50), so its top-right corner is (150, 75) and the
    // badge's is (148, 73).
    ExpectCorners(badge, {138, 63}, {148, 73});

    // The screen grows: the next frame's layout carries the whole tree along.
    panel.SetSizeDelta({0, 0});
    Screen::SetSize(400, 300);
    Frames(1);
    // The transform is read before any rectangle query, so a query can't be what moved it. The
    // corner check below would not show that difference.
    EXPECT_EQ(glm::vec2(badge.GetTransform().Position()), glm::vec2(398, 298)) << "moved by the frame itself";
    ExpectCorners(badge, {388, 288}, {398, 298});
    EXPECT_EQ(badge.AnchoredPosition(), glm::vec2(-2, -2));
    EXPECT_EQ(panel.Rect().Size(), glm::vec2(400, 300));
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
    Canvas& canvas = AddCanvas("Canvas");
    // A strip 50 wide along the left edge at full height; its anchors span only the vertical axis.
    RectTransform& left =
        AddElement(canvas.GetGameObject(), "Left", {{0, 0}, {0, 1}, {0, .5f}, {50, 0}, {0, 0}});
    RectTransform& item =
        AddElement(canvas.GetGameObject(), "Item", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 10}, {0, 0}});

    // A drag sets the world position; the layout pass must not pull the item back.
    item.GetTransform().SetPosition({130, 70, 0});
    Frames(1);
    EXPECT_EQ(glm::vec2(item.GetTransform().Position()), glm::vec2(130, 70));
    // Measured from the canvas's middle at (100, 50): 130 - 100 and 70 - 50.
    EXPECT_EQ(item.AnchoredPosition(), glm::vec2(30, 20));

    // Moved under another parent with its world place kept, it measures from the new anchors: the
    // middle of the left strip, which is at (25, 50) on the screen.
    item.GetTransform().SetParent(&left.GetTransform(), true);
    Frames(1);
    EXPECT_EQ(glm::vec2(item.GetTransform().Position()), glm::vec2(130, 70));
    // Measured from (25, 50) instead: 130 - 25 is 105, while the vertical distance stays 20.
    EXPECT_EQ(item.AnchoredPosition(), glm::vec2(105, 20));
}

// Sizes are kept from one layout to the next while nothing changes; a change anywhere, a new parent
// or a new screen size is seen at once.
TEST_F(RectTransformTest, KeptSizesFollowEveryChangeOfParentSizeOrScreen) {
    Canvas& canvas = AddCanvas("Canvas");
    RectTransform& wide =
        AddElement(canvas.GetGameObject(), "Wide", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    RectTransform& narrow =
        AddElement(canvas.GetGameObject(), "Narrow", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {20, 10}, {0, 0}});
    RectTransform& fill =
        AddElement(wide.GetGameObject(), "Fill", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    // The second frame runs with nothing changed, so the checks that follow start from sizes
    // already kept.
    Frames(2);
    EXPECT_EQ(fill.Rect().Size(), glm::vec2(200, 100));
    // With false the world place isn't preserved. Fill stretches over its parent with no inset, so
    // its size has to equal narrow's straight away, without a frame in between.
    fill.GetTransform().SetParent(&narrow.GetTransform(), false);
    EXPECT_EQ(fill.Rect().Size(), glm::vec2(20, 10)) << "a new parent's size";
    // Only the parent is touched here; fill has to notice a change that was never made on itself.
    narrow.SetSizeDelta({30, 12});
    EXPECT_EQ(fill.Rect().Size(), glm::vec2(30, 12)) << "the parent's new size";
    // Narrow now stretches over the canvas, so the new screen size must pass through two levels to
    // reach fill.
    narrow.SetAnchorsAndOffsets({0, 0}, {1, 1});
    Screen::SetSize(300, 150);
    Frames(1);
    EXPECT_EQ(fill.Rect().Size(), glm::vec2(300, 150)) << "the screen's new size";
    ExpectCorners(fill, {0, 0}, {300, 150});
}

TEST_F(RectTransformTest, ScaleWithScreenSizeKeepsTheReferenceLayoutOnEveryScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // On 2160 x 1920 the width ratio is 2 and the height ratio 1. Match 0 takes the width, match 1
    // the height, and 0.5 gives their geometric mean, the square root of 2, not the average 1.5.
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.0f},
        {540, 960, 0.5f, 0.5f},
        {2160, 1920, 0.0f, 2.0f},
        {2160, 1920, 1.0f, 1.0f},
        {2160, 1920, 0.5f, std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        Canvas& canvas = AddCanvas("Canvas");
        canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
        canvas.referenceResolution = {1080, 1920};
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        RectTransform& root = canvas.GetRectTransform();
        ExpectCorners(root, {0, 0}, {static_cast<float>(c.width), static_cast<float>(c.height)});
        // World corners are in pixels but Rect() is in canvas units, so the width has to be
        // multiplied by the scale to get pixels: about 1527.4 units times 1.4142 is 2160.
        EXPECT_NEAR(root.Rect().width * c.scale, static_cast<float>(c.width), 1e-2f);
        Destroy(&canvas.GetGameObject());
        Frames(1);
    }
}

// The same element, 20 x 20 canvas units in the middle of a 200 x 100 screen, is the same screen
// rectangle on an overlay and on camera canvases of every kind of camera.
TEST_F(RectTransformTest, ScreenPointsMeetElementsTheSameWayOnEveryKindOfCanvas) {
    struct Case {
        const char* label;
        bool camera;
        bool orthographic;
        glm::vec3 cameraPosition;
        glm::vec3 cameraEuler;
    };
    const Case cases[] = {
        {"screen overlay", false, false, {}, {}},
        {"perspective camera", true, false, {0, 0, -10}, {0, 0, 0}},
        {"orthographic camera", true, true, {0, 0, -10}, {0, 0, 0}},
        {"turned and moved camera", true, false, {3, 4, 5}, {20, 135, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Camera* camera = nullptr;
        if (c.camera) {
            auto* eye = GameObject::Create("Eye");
            eye->GetTransform().SetPosition(c.cameraPosition);
            eye->GetTransform().SetEulerAngles(c.cameraEuler);
            camera = eye->AddComponent<Camera>();
            camera->orthographic = c.orthographic;
        }
        Canvas& canvas = AddCanvas(
            "Canvas", c.camera ? CanvasRenderMode::ScreenSpaceCamera : CanvasRenderMode::ScreenSpaceOverlay);
        // Null for the overlay case, and CameraFor must then return null as well.
        canvas.worldCamera = camera;
        canvas.planeDistance = 8.0f;
        RectTransform& item = AddElement(canvas.GetGameObject(), "Item",
                                         {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {20, 20}, {0, 0}});

        EXPECT_EQ(RectTransformUtility::CameraFor(item), camera);
        // Twenty units around the centre (100, 50) give x 90 to 110 and y 40 to 60, whatever the
        // camera's position or rotation.
        Rect onScreen = RectTransformUtility::ScreenRect(item);
        EXPECT_NEAR(onScreen.x, 90.0f, 1e-2f);
        EXPECT_NEAR(onScreen.y, 40.0f, 1e-2f);
        EXPECT_NEAR(onScreen.width, 20.0f, 1e-2f);
        EXPECT_NEAR(onScreen.height, 20.0f, 1e-2f);

        glm::vec2 local;
        // Local points are measured from the pivot, here the centre, so (95, 45) becomes (-5, -5).
        // The assertion stops the test before an unset output could be read.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(item, {95, 45}, local));
        EXPECT_NEAR(local.x, -5.0f, 1e-2f);
        EXPECT_NEAR(local.y, -5.0f, 1e-2f);
        glm::vec3 world;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(item, {95, 45}, camera, world));
        // Projecting the hit point back through the same camera must return the starting pixel,
        // which ties the two conversions together.
        glm::vec2 back = RectTransformUtility::WorldToScreenPoint(camera, world);
        EXPECT_NEAR(back.x, 95.0f, 1e-2f);
        EXPECT_NEAR(back.y, 45.0f, 1e-2f);

        // The points lie within about a pixel of the edges, two inside and two outside, so a small
        // shift or a wrong scale changes an answer.
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(item, {91, 41}));
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(item, {109.5f, 59.5f}));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(item, {89, 50}));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(item, {100, 61}));

        // The camera sits on its own object outside the canvas, so destroying the canvas would
        // leave it in the scene for the next case.
        if (camera) Destroy(&camera->GetGameObject());
        Destroy(&canvas.GetGameObject());
        Frames(1);
    }
}

TEST_F(RectTransformTest, CameraCanvasLiesOnItsPlaneInFrontOfTheCamera) {
    auto* eye = GameObject::Create("Eye");
    eye->GetTransform().SetPosition({1, 2, 3});
    eye->GetTransform().SetEulerAngles({0, 90, 0});
    auto* camera = eye->AddComponent<Camera>();
    Canvas& canvas = AddCanvas("Board", CanvasRenderMode::ScreenSpaceCamera);
    canvas.worldCamera = camera;
    canvas.planeDistance = 4.0f;
    for (const glm::vec3& corner : canvas.GetRectTransform().GetWorldCorners()) {
        // The z of a screen point is its depth in front of the camera, so an equal depth of 4 at
        // every corner puts the canvas on a plane facing the camera. The x and y checks accept
        // either screen edge, so the order of corners doesn't matter.
        glm::vec3 seen = camera->WorldToScreenPoint(corner);
        EXPECT_NEAR(seen.z, 4.0f, 1e-3f);
        EXPECT_TRUE(std::fabs(seen.x) < 1e-2f || std::fabs(seen.x - 200.0f) < 1e-2f) << seen.x;
        EXPECT_TRUE(std::fabs(seen.y) < 1e-2f || std::fabs(seen.y - 100.0f) < 1e-2f) << seen.y;
    }
}

TEST_F(RectTransformTest, ElementsFindTheNearestCanvasAboveThem) {
    Canvas& outer = AddCanvas("Outer");
    RectTransform& panel = AddElement(outer.GetGameObject(), "Panel", {});
    auto* inner = panel.GetGameObject().AddComponent<Canvas>();
    RectTransform& button = AddElement(panel.GetGameObject(), "Button", {});
    // Deactivating the panel also makes the button inactive in the hierarchy, and the canvas
    // search must still work from there.
    panel.GetGameObject().SetActive(false);

    EXPECT_EQ(button.GetCanvas(), inner) << "inactive elements still know their canvas";
    // The search starts at the element's own object, so a canvas's rectangle finds that canvas
    // itself.
    EXPECT_EQ(outer.GetRectTransform().GetCanvas(), &outer);
    EXPECT_FALSE(inner->IsRootCanvas());
    EXPECT_EQ(&inner->RootCanvas(), &outer);
    // With no canvas on the object or above it, the result is null.
    EXPECT_EQ(GameObject::Create("Loose")->AddComponent<RectTransform>()->GetCanvas(), nullptr);
}

}  // namespace
