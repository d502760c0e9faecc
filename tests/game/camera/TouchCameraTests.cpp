// The touch camera: panning on the floor, the glide, pinch and wheel zoom, the bounds, and the
// follower that hands the camera back and forth with it.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/CameraFollowWhileWalking.h"
#include "game/camera/CameraTouchToMove.h"
#include "game/camera/FollowTransform.h"
#include "game/camera/OrthographicBillboard.h"
#include "game/camera/SwipeDetector.h"
#include "game/camera/SyncCamera.h"
#include "tests/support/EngineFixture.h"

namespace {

using Zelk::General::CameraTouchToMove;

constexpr float kFrame = 1.0f / 60.0f;  // seconds

// The table tests swap the inherited engine for a new one per case, and must then call MakeCamera
// again, because the old camera went with the old engine.
class TouchCameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 100 dpi: a pixel is a hundredth of an inch.
        engine::Screen::SetSize(540, 960);
        engine::Screen::SetDpi(100.0f);
        // The mouse stands in for a finger in the drag tests; the pinch test turns to real touches
        // on a handheld device instead.
        engine::InputFeed::SetMousePresent(true);
    }

    // A camera 15 m up and 12 m back, tilted 50 degrees down as the island's is, zoomed by its field
    // of view; bounds, when given, are a flat floor of that size round the origin.
    CameraTouchToMove& MakeCamera(float fieldOfView = 60.0f, glm::vec2 floor = glm::vec2(200.0f)) {
        auto* object = engine::GameObject::Create("Camera");
        // Kept inactive while it is put together, so the touch component already has its camera
        // and bounds when it comes alive.
        object->SetActive(false);
        object->GetTransform().SetPositionAndRotation(
            {0.0f, 15.0f, -12.0f}, glm::angleAxis(glm::radians(50.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
        camera = object->AddComponent<engine::Camera>();
        camera->fieldOfView = fieldOfView;
        auto* touch = object->AddComponent<CameraTouchToMove>();
        touch->cam = camera;
        // A width of zero leaves the bounds list empty. The default floor reaches 100 m to each
        // side of the origin, far beyond what the drags here cover, so the bounds do not disturb
        // them.
        if (floor.x > 0.0f) {
            auto* ground = engine::GameObject::Create("Floor")->AddComponent<engine::MeshRenderer>();
            ground->mesh = engine::MeshFactory::CreatePlane(floor, 1);
            touch->boundsRenderers.emplace_back(ground);
        }
        object->SetActive(true);
        return *touch;
    }

    // Where the ray through a pixel meets the floor (y = 0) as the camera sees it now.
    glm::vec3 FloorUnder(const glm::vec2& pixel) const {
        const engine::Ray ray = camera->ScreenPointToRay(pixel);
        // Solves origin.y + t * direction.y = 0 for t: a ray starting 15 m up with direction.y
        // -0.75 meets the floor at t = 20. It holds only for rays that point downward, as they do
        // with this tilted camera.
        return ray.GetPoint(-ray.Origin().y / ray.Direction().y);
    }

    // Input has to be fed before this call: NextFrame takes it up first, and Step then lets the
    // components react to it.
    void Frame() {
        engine::InputFeed::NextFrame();
        engine->Step(kFrame);
    }

    // Set by the latest MakeCamera call and owned by the scene, not by the test.
    engine::Camera* camera = nullptr;
};

// The cases run one after the other with the same camera, so each grabbed point is worked out from
// the view the previous drag left behind.
TEST_F(TouchCameraTest, ADraggedFloorPointEndsUpUnderTheFinger) {
    auto& touch = MakeCamera();
    Frame();
    struct Case {
        glm::vec2 from;
        glm::vec2 to;
    };
    const std::vector<Case> cases = {
        {{270, 480}, {270, 300}}, {{100, 700}, {400, 650}}, {{400, 200}, {150, 500}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "drag " << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        const glm::vec3 grabbed = FloorUnder(c.from);
        // The pointer is placed before the button goes down; otherwise the jump from its last
        // place could count as part of the drag.
        engine::InputFeed::SetMouse(c.from);
        engine::InputFeed::PressMouseButton(0);
        Frame();
        for (int i = 1; i <= 10; ++i) {
            engine::InputFeed::SetMouse(c.from + (c.to - c.from) * (static_cast<float>(i) / 10.0f));
            Frame();
        }
        for (int i = 0; i < 240; ++i) Frame();  // held still: the camera catches up
        const glm::vec3 under = FloorUnder(c.to);
        EXPECT_NEAR(under.x, grabbed.x, 0.01f);
        EXPECT_NEAR(under.z, grabbed.z, 0.01f);
        // The gesture lasts as long as the button is held, even after 240 frames without movement,
        // and ends in the frame that sees the release.
        EXPECT_TRUE(touch.IsPerformingMoveGesture());
        engine::InputFeed::ReleaseMouseButton(0);
        Frame();
        EXPECT_FALSE(touch.IsPerformingMoveGesture());
    }
}

// Works with two positions: the target, which jumps with the finger, and the camera, which covers
// a share of the remaining way each frame. That share is 3 a second during a drag and 5 a second
// when idle.
TEST_F(TouchCameraTest, TheCameraEasesTowardTheDragAndGlidesOnAfterTheRelease) {
    auto& touch = MakeCamera();
    Frame();
    const glm::vec3 start = camera->GetTransform().Position();
    // A floor point 2 m to the right of where the finger went down.
    const glm::vec2 press{270, 480};
    const glm::vec3 grabbed = FloorUnder(press);
    // Searched for in steps of a twentieth of a pixel rather than calculated. The loop stops just
    // past 2 m, so the distance really reached is read again below and used in the expectations.
    glm::vec2 right = press;
    while (FloorUnder(right).x - grabbed.x < 2.0f) right.x += 0.05f;
    const float moved = FloorUnder(right).x - grabbed.x;
    engine::InputFeed::SetMouse(press);
    engine::InputFeed::PressMouseButton(0);
    Frame();
    engine::InputFeed::SetMouse(right);
    Frame();
    // The camera moves against the finger: a drag 2 m to the right puts the target 2 m to the
    // left, so the grabbed point stays under the finger.
    EXPECT_NEAR(touch.TargetCameraPosition().x, start.x - moved, 0.02f);
    // One frame covers 3 / 60 = 0.05 of the way, about 0.1 m of the 2 m.
    EXPECT_NEAR(camera->GetTransform().Position().x, start.x - moved * 3.0f * kFrame, 0.02f);

    const glm::vec3 before = camera->GetTransform().Position();
    // With about 1.9 m left, the release frame covers 0.05 of it, 0.095 m, and leaves 1.805 m. The
    // target then comes in to 0.6 of that, 1.083 m. The speed is unbroken, as 1.805 * 3 and 1.083
    // * 5 are both about 5.4 m a second.
    const glm::vec3 remaining = touch.TargetCameraPosition() - before;
    engine::InputFeed::ReleaseMouseButton(0);
    Frame();
    const glm::vec3 at = camera->GetTransform().Position();
    // The release frame still eases with the drag's strength, then the target comes in to 0.6 of the
    // way left, which the idle strength covers as fast.
    EXPECT_NEAR(glm::length(touch.TargetCameraPosition() - at),
                glm::length(before + remaining - at) * (3.0f / 5.0f), 0.01f);
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_NEAR(camera->GetTransform().Position().x, touch.TargetCameraPosition().x, 0.001f);
    EXPECT_LT(camera->GetTransform().Position().x, at.x - 0.1f) << "it glides on after the release";
}

struct ZoomCase {
    const char* name;
    std::vector<float> fingerInches;  // two-finger distance each frame; 0 lifts a finger
    float target;                     // zoom level aimed at in the end
};

// The range from 30 to 90 over 2.5 inches makes 24 per inch. Spreading from 1 to 2.25 inches gives
// 60 - 1.25 * 24 = 30, and closing from 1 to 0.5 gives 60 + 12 = 72. Closing from 3 to 0.5 would
// give 120 and is held at 90.
TEST_F(TouchCameraTest, PinchZoomSpansTheRangeOverTwoAndAHalfInchesWithinItsLimits) {
    const std::vector<ZoomCase> cases = {
        {"spread 1.25 in from 1 in", {1.0f, 1.5f, 2.0f, 2.25f}, 30.0f},
        {"spread further stays at the closest", {1.0f, 2.25f, 3.5f}, 30.0f},
        {"close by 0.5 in", {1.0f, 0.75f, 0.5f}, 72.0f},
        {"close far stays at the widest", {3.0f, 0.5f}, 90.0f},
        {"a finger lifted keeps the target", {1.0f, 1.5f, 0.0f, 0.0f}, 48.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Statics outlive the engine, so they are reset before each case, which then sets its own
        // screen, device and touch support.
        engine::StaticResets::RunAll();
        engine = std::make_unique<engine::Engine>(Settings());
        engine::Screen::SetSize(540, 960);
        engine::Screen::SetDpi(100.0f);
        engine::InputFeed::SetDeviceType(engine::DeviceType::Handheld);
        engine::InputFeed::SetTouchSupported(true);
        auto& touch = MakeCamera(60.0f);
        Frame();
        bool down = false;
        for (float inches : c.fingerInches) {
            // Each finger stands 50 pixels per inch from the middle, so the pair is 100 pixels,
            // one inch at 100 dpi, apart for each inch asked for.
            const glm::vec2 a{270 - inches * 50.0f, 480};
            const glm::vec2 b{270 + inches * 50.0f, 480};
            // Only the second finger is lifted; the first stays down. A further zero finds down
            // already false and just lets another frame pass with one finger, which must not move
            // the target.
            if (inches <= 0.0f) {
                if (down) engine::InputFeed::EndTouch(1);
                down = false;
            } else if (!down) {
                engine::InputFeed::BeginTouch(0, a);
                engine::InputFeed::BeginTouch(1, b);
                down = true;
            } else {
                engine::InputFeed::MoveTouch(0, a);
                engine::InputFeed::MoveTouch(1, b);
            }
            Frame();
            // The zoom level eases in (a tenth of the remaining per frame at 10 a second), so
            // its start stays close to 60 while the target is read off the start.
        }
        EXPECT_NEAR(touch.TargetZoomLevel(), c.target, 0.6f);
    }
}

// A notch is worth 5: three frames of one notch and one frame of three notches both lead from 60
// to 45. Twenty notches would go 100 either way, so they end at the limits, 30 and 90.
TEST_F(TouchCameraTest, TheWheelStepsTheZoomANotchAtATimeWithinTheLimits) {
    struct Case {
        float notches;  // a frame each, + away from the user
        int frames;
        float target;
    };
    const std::vector<Case> cases = {{1, 1, 55},  {-1, 1, 65},  {1, 3, 45},
                                     {1, 20, 30}, {-1, 20, 90}, {3, 1, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notches << " notches for " << c.frames << " frames");
        engine::StaticResets::RunAll();
        engine = std::make_unique<engine::Engine>(Settings());
        engine::InputFeed::SetDeviceType(engine::DeviceType::Desktop);
        auto& touch = MakeCamera(60.0f);
        Frame();
        for (int i = 0; i < c.frames; ++i) {
            engine::InputFeed::Scroll({0.0f, c.notches});
            Frame();
        }
        // The target is checked before the settling frames and the field of view after them, so a
        // wrong step and a wrong easing fail in different places.
        EXPECT_NEAR(touch.TargetZoomLevel(), c.target, 1e-3f);
        for (int i = 0; i < 200; ++i) Frame();
        EXPECT_NEAR(camera->fieldOfView, c.target, 0.01f) << "the zoom level eases to the target and stays";
    }
}

TEST_F(TouchCameraTest, InsideTheAuthoringToolTheWheelZoomsAtASpeedWhileItTurns) {
    engine::InputFeed::SetDeviceType(engine::DeviceType::Desktop);
    engine::InputFeed::SetEditor(true);
    auto& touch = MakeCamera(60.0f);
    Frame();
    engine::InputFeed::Scroll({0.0f, 3.0f});
    Frame();
    // One frame at 250 a second takes off about 4.17, giving 55.83. Counting the three notches at
    // 5 each would have given 45.
    EXPECT_NEAR(touch.TargetZoomLevel(), 60.0f - 250.0f * kFrame, 1e-3f)
        << "the notches' count does not matter";
}

TEST_F(TouchCameraTest, ASecondCameraKeepsInStepAndABillboardFacesTheMainCamera) {
    auto& touch = MakeCamera(50.0f);
    camera->GetGameObject().SetTag("MainCamera");
    auto* second = engine::GameObject::Create("Second");
    second->AddComponent<engine::Camera>();
    second->AddComponent<Zelk::General::SyncCamera>()->syncToCamera = camera;
    auto* billboard = engine::GameObject::Create("Sign");
    billboard->AddComponent<OrthographicBillboard>();
    Frame();
    touch.SetPosition({4.0f, 12.0f, -3.0f});
    camera->orthographicSize = 7.0f;
    Frame();
    const auto& own = second->GetTransform();
    EXPECT_NEAR(glm::length(own.Position() - camera->GetTransform().Position()), 0.0f, 1e-5f);
    // A rotation and its negated quaternion turn the same way, so only the size of the dot product
    // counts; 1 means equal rotations.
    EXPECT_NEAR(std::abs(glm::dot(own.Rotation(), camera->GetTransform().Rotation())), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(second->GetComponent<engine::Camera>()->fieldOfView, camera->fieldOfView);
    EXPECT_FLOAT_EQ(second->GetComponent<engine::Camera>()->orthographicSize, 7.0f);
    // If the sign's rotation is the inverse of the camera's, the product is the identity, whose w
    // is 1 or -1.
    const glm::quat facing = billboard->GetTransform().Rotation() * camera->GetTransform().Rotation();
    EXPECT_NEAR(std::abs(facing.w), 1.0f, 1e-5f) << "the billboard undoes the camera's turn";
}

TEST_F(TouchCameraTest, ZoomFractionSetsTheLevelAndTellsTheFraction) {
    auto& touch = MakeCamera(60.0f);
    std::vector<float> told;
    touch.zoomFractionUpdatedAction.Add([&](float fraction) { told.push_back(fraction); });
    // Fraction 1 is the closest view, 30, and fraction 0 the widest, 90. No frame is run in this
    // test, so an instant change must reach the camera within the call itself.
    touch.SetZoomFractionLevel(1.0f, true);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FLOAT_EQ(told[0], 1.0f);
    touch.SetZoomFractionLevel(0.0f, false);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f) << "not instant: only the target moves";
    EXPECT_FLOAT_EQ(touch.TargetZoomLevel(), 90.0f);
}

TEST_F(TouchCameraTest, TheViewCentreIsHeldOnTheBoundsOrTheOriginWithoutAny) {
    struct Case {
        const char* name;
        glm::vec2 floor;  // size of the flat bounds floor round the origin; 0 for none
        glm::vec3 cameraShift;
        glm::vec3 centre;  // where the view centre ends up on the floor
    };
    const std::vector<Case> cases = {
        {"no bounds: held on the origin", {0, 0}, {7, 0, 3}, {0, 0, 0}},
        {"inside the floor: left alone", {20, 20}, {4, 0, -3}, {4, 0, -3}},
        {"past the right edge", {20, 20}, {25, 0, 2}, {10, 0, 2}},
        {"past a corner", {20, 20}, {-30, 0, 40}, {-10, 0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::StaticResets::RunAll();
        engine = std::make_unique<engine::Engine>(Settings());
        auto& touch = MakeCamera(60.0f, c.floor);
        // The floor point in the middle of the view, about 0.59 m ahead of the origin at the
        // start, since the camera looks 15 / tan(50) = 12.59 m forward from z = -12.
        const glm::vec3 centreAtStart = FloorUnder(camera->TargetSize() * 0.5f);
        // Height and tilt stay the same, so the view centre moves exactly as the camera does.
        // Taking off the starting centre puts it right on cameraShift, for example on (25, 2),
        // which a floor from -10 to 10 brings back to (10, 2).
        touch.SetPosition(camera->GetTransform().Position() - centreAtStart + c.cameraShift);
        touch.KeepWithinBounds();
        const glm::vec3 centre = FloorUnder(camera->TargetSize() * 0.5f);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-3f);
        EXPECT_NEAR(centre.z, c.centre.z, 1e-3f);
    }
}

TEST_F(TouchCameraTest, DisablingAndEnablingAgainLeavesTheCameraWhereItWas) {
    auto& touch = MakeCamera();
    Frame();
    touch.SetPosition({3.0f, 15.0f, -9.0f});
    // Target and camera now differ on purpose. If enabling kept the old target, the 30 frames
    // would draw the camera back toward (3, 15, -9).
    camera->GetTransform().SetPosition({5.0f, 15.0f, -7.0f});  // moved by someone else, not aimed at
    touch.Disable();
    Frame();
    touch.Enable();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(glm::length(camera->GetTransform().Position() - glm::vec3(5.0f, 15.0f, -7.0f)), 0.0f, 1e-4f);
}

TEST_F(TouchCameraTest, ThePlayerDragsTheViewAwayAndWalkingBringsItBack) {
    auto& touch = MakeCamera();
    auto* player = engine::GameObject::Create("Player");
    auto* rig = &touch.GetGameObject();
    auto* follow = rig->AddComponent<Zelk::General::FollowTransform>();
    // Off at first, so that it is the walking that turns the follower on.
    follow->SetEnabled(false);
    follow->followTransform = player;
    // The same offset the camera already has from a player at the origin, so following starts
    // without a jump.
    follow->offset = {0.0f, 15.0f, -12.0f};
    follow->lerp = true;
    follow->lerpMovementStrength = 5.0f;
    auto* walk = rig->AddComponent<CameraFollowWhileWalking>();
    walk->touchCamera = &touch;
    walk->follow = follow;
    // Steps of 0.05 m a frame are 3 m a second, so 120 frames take the player 6 m.
    auto walkFor = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            player->GetTransform().SetPosition(player->GetTransform().Position() +
                                               glm::vec3(0.05f, 0.0f, 0.0f));
            Frame();
        }
    };
    auto offFollow = [&] {
        return glm::length(camera->GetTransform().Position() -
                           (player->GetTransform().Position() + follow->offset));
    };
    walkFor(120);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_LT(offFollow(), 0.01f) << "following while walking, caught up once the player stops";
    // Standing still does not end the following; in this test only the drag does.
    EXPECT_TRUE(walk->IsFollowing());

    engine::InputFeed::SetMouse({270, 300});
    engine::InputFeed::PressMouseButton(0);
    Frame();
    // Drags 200 pixels, two inches, in 20 frames while the player stands.
    for (int i = 1; i <= 20; ++i) {
        engine::InputFeed::SetMouse({270.0f + 10.0f * static_cast<float>(i), 300.0f});
        Frame();
    }
    engine::InputFeed::ReleaseMouseButton(0);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_FALSE(walk->IsFollowing());
    EXPECT_GT(offFollow(), 2.0f) << "the dragged view stays while the player stands";

    walkFor(120);
    EXPECT_TRUE(walk->IsFollowing());
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_LT(offFollow(), 0.01f) << "walking again brings the view back";
}

TEST_F(TouchCameraTest, ASwipeCountsOnlyWhenQuickFarAndStraightEnough) {
    struct Case {
        int steps;  // of 0.125 s (exact in binary, so the time limit is met or missed exactly)
        float inches;
        float degreesOff;
        bool told;
    };
    // Distances and angles just past the limits: the conversions round either way at the limit itself.
    const std::vector<Case> cases = {
        {3, 3.0f, 10.0f, true},  {4, 3.0f, 10.0f, false}, {3, 1.95f, 10.0f, false},
        {3, 3.0f, 20.5f, false}, {3, 3.0f, -10.0f, true},
    };
    // The press is seen in one step and the release c.steps steps later: 3 steps make 0.375 s,
    // which still counts, and 4 make 0.5 s, which does not.
    constexpr double kStep = 0.125;  // seconds
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.steps << " steps, " << c.inches << " in, " << c.degreesOff << " deg");
        engine::StaticResets::RunAll();
        engine = std::make_unique<engine::Engine>(Settings());
        engine::Screen::SetSize(1000, 1000);
        engine::Screen::SetDpi(100.0f);
        auto* swipe = engine::GameObject::Create("Swipe")->AddComponent<Zelk::General::SwipeDetector>();
        int told = 0;
        swipe->swipeCompleteEvent.AddListener([&] { ++told; });
        auto step = [&] {
            engine::InputFeed::NextFrame();
            engine->Step(kStep);
        };
        step();
        const glm::vec2 start{200, 500};
        engine::InputFeed::SetMouse(start);
        engine::InputFeed::PressMouseButton(0);
        step();
        // Starts at 1 because the step that sees the release is the last one of the count.
        for (int i = 1; i < c.steps; ++i) step();
        const float angle = glm::radians(c.degreesOff);
        // The pointer jumps to its end in the release step, so only start, end and time matter.
        // Three inches at 10 degrees is 300 pixels, from (200, 500) to about (495, 552), still
        // inside the screen.
        engine::InputFeed::SetMouse(start + glm::vec2(std::cos(angle), std::sin(angle)) * c.inches * 100.0f);
        engine::InputFeed::ReleaseMouseButton(0);
        step();
        EXPECT_EQ(told, c.told ? 1 : 0);
    }
}

}  // namespace
