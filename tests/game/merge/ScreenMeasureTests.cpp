/*
 * Checks the screen measures, the camera helpers and the viewport against numbers worked out by
 * hand. The tests set a fake screen size and density first, because pixel, inch and projection
 * results all depend on them. Where a view is needed, it is a camera built in the test with a
 * known position, so that the expected pixel or world point follows from simple arithmetic.
 * Helpers that can fail are also given input they cannot serve, such as a screen of no size or a
 * plane that the view ray never meets.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/merge/CameraExtensions.h"
#include "game/merge/ScreenHelper.h"
#include "game/merge/TouchObjectHelper.h"
#include "game/merge/Viewport.h"
#include "tests/support/EngineFixture.h"

namespace {

using Zelk::General::CameraExtensions;
using Zelk::General::ScreenHelper;
using Zelk::General::TouchObjectHelper;
using Zelk::General::Viewport;

// Allowed error for results that went through float division, projection or rotation.
constexpr float kTolerance = 1e-3f;

class ScreenMeasureTest : public testing_support::EngineTest {
protected:
    // The screen is shared by the whole program, so a test sets its own size and density and does
    // not rely on what an earlier one left.
    static void SetScreen(int width, int height, float dpi) {
        engine::Screen::SetSize(width, height);
        engine::Screen::SetDpi(dpi);
    }

    // Looks down +Z from the origin; on a 200 x 100 pixel screen with orthographicSize 5 one world
    // unit is 10 pixels and the world origin sits at pixel (100, 50).
    static engine::Camera& OrthographicCamera() {
        auto* camera = engine::GameObject::Create("Orthographic")->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        return *camera;
    }

    // The pitch turns about the X axis, and a positive angle tips the view downwards: 90 degrees
    // makes +Z face -Y, and -90 makes it face +Y.
    static engine::Camera& CameraAt(const glm::vec3& position, float pitchDegrees) {
        auto* camera = engine::GameObject::Create("View")->AddComponent<engine::Camera>();
        camera->GetTransform().SetPositionAndRotation(
            position, glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f)));
        return *camera;
    }
};

TEST_F(ScreenMeasureTest, DensityAndScreenSizeFollowTheReportedDpiOrTheAssumedDiagonal) {
    struct Case {
        int width;
        int height;
        float reportedDpi;
        float dpi;
        float inches;
    };
    // About 2202.9 pixels. Over the assumed 5.5 inches that gives about 400.5 dpi, and at a
    // reported 400 dpi it gives about 5.51 inches.
    const float diagonal = std::sqrt(1080.0f * 1080.0f + 1920.0f * 1920.0f);
    // Without a usable density the size in inches comes out as the assumed diagonal itself. The
    // last row has neither pixels nor density and must give zeros, where a plain division would
    // give no number.
    const std::vector<Case> cases = {
        {1080, 1920, 0.0f, diagonal / 5.5f, 5.5f},
        {1080, 1920, 0.5f, diagonal / 5.5f, 5.5f},  // below 1 counts as not reported
        {1080, 1920, 400.0f, 400.0f, diagonal / 400.0f},
        {0, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.reportedDpi);
        SetScreen(c.width, c.height, c.reportedDpi);
        EXPECT_EQ(ScreenHelper::ScreenResolution(),
                  glm::vec2(static_cast<float>(c.width), static_cast<float>(c.height)));
        EXPECT_NEAR(ScreenHelper::ScreenDpi(), c.dpi, kTolerance);
        EXPECT_NEAR(ScreenHelper::PhysicalScreenSizeInInches(), c.inches, kTolerance);
    }
    SetScreen(1080, 1920, 0.0f);
    // A written-out number, so that a slip in the diagonal computed above cannot hide by standing
    // on both sides of the comparison.
    EXPECT_NEAR(ScreenHelper::ScreenDpi(), 400.5f, 0.05f);
}

TEST_F(ScreenMeasureTest, PixelsAndInchesConvertThroughTheDensity) {
    SetScreen(1080, 1920, 400.0f);
    EXPECT_NEAR(ScreenHelper::ConvertPixelsToInches(400.0f), 1.0f, kTolerance);
    EXPECT_NEAR(ScreenHelper::ConvertInchesToPixels(1.0f), 400.0f, kTolerance);
    // Each axis is converted by itself: 800 / 400 is 2 inches and 200 / 400 is 0.5.
    glm::vec2 inches = ScreenHelper::ConvertPixelsToInches(glm::vec2(800.0f, 200.0f));
    EXPECT_NEAR(inches.x, 2.0f, kTolerance);
    EXPECT_NEAR(inches.y, 0.5f, kTolerance);
    glm::vec2 pixels = ScreenHelper::ConvertInchesToPixels(glm::vec2(0.25f, 3.0f));
    EXPECT_NEAR(pixels.x, 100.0f, kTolerance);
    EXPECT_NEAR(pixels.y, 1200.0f, kTolerance);
}

TEST_F(ScreenMeasureTest, AZeroSizeScreenConvertsToFiniteInches) {
    // A minimised window: no size, and with or without a reported density.
    SetScreen(0, 0, 0.0f);
    // The density is 0 here, so dividing by it would give infinity; the conversion has to answer 0
    // instead.
    EXPECT_EQ(ScreenHelper::ConvertPixelsToInches(120.0f), 0.0f);
    EXPECT_EQ(ScreenHelper::ConvertPixelsToInches(glm::vec2(5.0f, 7.0f)), glm::vec2(0.0f));
    EXPECT_EQ(ScreenHelper::ConvertInchesToPixels(2.0f), 0.0f);
    SetScreen(0, 0, 400.0f);
    // A reported density is enough even without a screen size: 100 / 400 is 0.25 inch.
    EXPECT_NEAR(ScreenHelper::ConvertPixelsToInches(100.0f), 0.25f, kTolerance);
}

TEST_F(ScreenMeasureTest, ABoxProjectsToARectangleHeldByItsCentre) {
    SetScreen(200, 100, 0.0f);
    engine::Camera& view = OrthographicCamera();
    // The box is centred at (2, 1) and is 2 wide and 3 high. At 10 pixels a unit the centre falls
    // on (100 + 20, 50 + 10) and the size is 20 by 30. A rectangle held by its lower left corner
    // would have x 110 and y 45 instead.
    engine::Rect rect = ScreenHelper::ConvertWorldBoundsToScreenRect(
        engine::Bounds({2.0f, 1.0f, 5.0f}, {2.0f, 3.0f, 2.0f}), view);
    EXPECT_NEAR(rect.x, 120.0f, kTolerance);
    EXPECT_NEAR(rect.y, 60.0f, kTolerance);
    EXPECT_NEAR(rect.width, 20.0f, kTolerance);
    EXPECT_NEAR(rect.height, 30.0f, kTolerance);
}

TEST_F(ScreenMeasureTest, TouchDistanceIsZeroOnTheRectangleAndInchesToItsNearestPointOutside) {
    SetScreen(200, 100, 10.0f);  // 10 pixels an inch
    engine::Camera& view = OrthographicCamera();
    // Covers pixels 110..130 across and 50..70 up.
    engine::Bounds box({2.0f, 1.0f, 5.0f}, {2.0f, 2.0f, 2.0f});
    struct Case {
        glm::vec2 touch;
        float inches;
    };
    // Points on the edge count as touching. Beside the box one axis counts: 150 is 20 pixels past
    // 130, so 2 inches. Off a corner it is the straight line: (133, 74) lies 3 and 4 pixels out,
    // which makes 5 pixels or 0.5 inch.
    const std::vector<Case> cases = {
        {{120.0f, 60.0f}, 0.0f}, {{130.0f, 60.0f}, 0.0f}, {{110.0f, 50.0f}, 0.0f}, {{150.0f, 60.0f}, 2.0f},
        {{120.0f, 40.0f}, 1.0f}, {{133.0f, 74.0f}, 0.5f}, {{106.0f, 47.0f}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "touch at " << c.touch.x << ", " << c.touch.y);
        EXPECT_NEAR(TouchObjectHelper::GetDistanceInInchesToClosestPointOnBounds(c.touch, view, box),
                    c.inches, kTolerance);
    }
}

TEST_F(ScreenMeasureTest, ViewRaysMeetAPlaneInFrontAndMissOneTheyCannotReach) {
    SetScreen(200, 100, 0.0f);
    const engine::Plane ground({0.0f, 1.0f, 0.0f}, glm::vec3(0.0f));

    engine::Camera& down = CameraAt({3.0f, 10.0f, -2.0f}, 90.0f);  // +Z turned to face -Y
    // Starts at a value that is not the answer, so that a point left unwritten would show.
    glm::vec3 point{9.0f};
    ASSERT_TRUE(CameraExtensions::TryGetLookIntersectionPoint(down, ground, point));
    EXPECT_NEAR(glm::length(point - glm::vec3(3.0f, 0.0f, -2.0f)), 0.0f, kTolerance);
    // Pixel 150 is right of the middle of a screen 200 wide, so the ray must land at a greater x
    // than the 3 straight below the camera.
    ASSERT_TRUE(CameraExtensions::TryGetTouchIntersectionPoint(down, {150.0f, 20.0f}, ground, point));
    EXPECT_NEAR(point.y, 0.0f, kTolerance);
    EXPECT_GT(point.x, 3.0f);

    struct Case {
        const char* name;
        float pitchDegrees;
    };
    // From a height of 10, a level view runs along the ground without meeting it, and a view
    // turned upwards would meet it only behind the camera.
    for (const auto& c : {Case{"parallel to the plane", 0.0f}, Case{"plane behind the view", -90.0f}}) {
        SCOPED_TRACE(c.name);
        engine::Camera& view = CameraAt({0.0f, 10.0f, 0.0f}, c.pitchDegrees);
        // Set again for each case, since the check below wants to see the point reset to zero on a
        // miss and not merely left alone.
        point = glm::vec3(9.0f);
        // Pixel (100, 50) is the middle of the screen, so the touch ray runs along the view
        // direction.
        EXPECT_FALSE(CameraExtensions::TryGetTouchIntersectionPoint(view, {100.0f, 50.0f}, ground, point));
        EXPECT_EQ(point, glm::vec3(0.0f));
    }
}

TEST_F(ScreenMeasureTest, SyncPutsTheViewWhereTheOtherIsAndKeepsItsParent) {
    auto* otherParent = engine::GameObject::Create("OtherRig");
    // The two rigs differ in place and scale, so copying local values would fail. The other camera
    // stands at x 10 + 2 * 1 = 12 in the world, which under the view's own rig at -4 is a local x
    // of 16.
    otherParent->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    otherParent->GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto* other =
        engine::GameObject::Create("Other", &otherParent->GetTransform())->AddComponent<engine::Camera>();
    other->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    other->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    other->GetTransform().SetLocalScale(glm::vec3(1.5f));
    other->fieldOfView = 40.0f;
    other->orthographicSize = 7.0f;

    auto* ownParent = engine::GameObject::Create("OwnRig");
    ownParent->GetTransform().SetLocalPosition({-4.0f, 1.0f, 0.0f});
    auto* view =
        engine::GameObject::Create("View", &ownParent->GetTransform())->AddComponent<engine::Camera>();

    CameraExtensions::SyncTransformAndZoom(*view, *other);

    const auto& mine = view->GetTransform();
    const auto& theirs = other->GetTransform();
    EXPECT_EQ(mine.Parent(), &ownParent->GetTransform());
    EXPECT_NEAR(glm::length(mine.Position() - theirs.Position()), 0.0f, kTolerance);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(mine.Rotation(), theirs.Rotation())), 1.0f, kTolerance);
    // The rig's 2 times the camera's 1.5 gives a world scale of 3, which the view has to reach
    // under a parent of scale 1.
    EXPECT_NEAR(glm::length(mine.LossyScale() - theirs.LossyScale()), 0.0f, kTolerance);
    EXPECT_EQ(view->fieldOfView, 40.0f);
    EXPECT_EQ(view->orthographicSize, 7.0f);
}

TEST_F(ScreenMeasureTest, ViewportCentreLeavesTheInsetsOut) {
    SetScreen(200, 100, 0.0f);
    struct Case {
        Viewport viewport;
        glm::vec3 centre;
    };
    // The insets are fractions of the screen in the order top, bottom, left, right. In the last
    // row x runs from 0 to 150 and y from 10 to 80, so the centre is (75, 45).
    const std::vector<Case> cases = {
        {Viewport(0.0f, 0.0f, 0.0f, 0.0f), {100.0f, 50.0f, 0.0f}},
        {Viewport(0.0f, 0.0f, 0.5f, 0.0f), {150.0f, 50.0f, 0.0f}},
        {Viewport(0.2f, 0.1f, 0.0f, 0.25f), {75.0f, 45.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const Viewport& v = c.viewport;
        SCOPED_TRACE(testing::Message() << v.top << " " << v.bottom << " " << v.left << " " << v.right);
        glm::vec3 centre = v.GetViewportCenterOnScreen();
        EXPECT_NEAR(glm::length(centre - c.centre), 0.0f, kTolerance);
    }
}

}  // namespace
