/*
 * Tests the camera's conversions between world, screen and viewport points, its picking rays, and
 * which camera counts as the main one. A shared table of poses, built into cameras by Make, feeds
 * the round-trip and ray tests, while the other tests set up cameras by hand. Expected values come
 * from converting there and back, from the drawing matrices or from plain trigonometry. Screen
 * points have their origin at the bottom left and carry the distance in front of the camera in z.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using CameraTest = testing_support::EngineTest;

::testing::AssertionResult Close(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    // The tolerance limits the straight-line distance, not each axis: errors of 0.001 on all three
    // axes add up to about 0.0017 and fail at 1e-3. A NaN fails too, because the comparison is
    // then false.
    if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// rect is given in fractions of the target, so {0.5, 0, 0.5, 1} is its right half.
struct CameraSetup {
    const char* label;
    glm::vec3 position;
    glm::vec3 euler;  // degrees
    bool orthographic;
    Rect rect;
};

const CameraSetup kSetups[] = {
    {"perspective at the origin", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
    {"perspective turned and raised", {3, 4, -10}, {25, -40, 0}, false, {0, 0, 1, 1}},
    {"perspective in the right half", {0, 2, -6}, {10, 0, 0}, false, {0.5f, 0, 0.5f, 1}},
    {"orthographic rolled", {1, 1, -5}, {0, 30, 15}, true, {0, 0, 1, 1}},
};

// Sets both the orthographic size and the field of view, and the orthographic flag decides which
// one shapes the picture. Each call adds another object, so cameras from earlier setups are still
// there later in the test.
Camera* Make(const CameraSetup& setup) {
    auto* object = GameObject::Create(setup.label);
    object->GetTransform().SetPosition(setup.position);
    object->GetTransform().SetEulerAngles(setup.euler);
    auto* camera = object->AddComponent<Camera>();
    camera->orthographic = setup.orthographic;
    camera->orthographicSize = 4;
    camera->fieldOfView = 50;
    camera->rect = setup.rect;
    return camera;
}

TEST_F(CameraTest, WorldScreenAndViewportRoundTrip) {
    // Given in the camera's own space with positive z, so the points lie in front of it in every
    // pose.
    const glm::vec3 localPoints[] = {{0, 0, 5}, {1.5f, -0.5f, 12}, {-2, 1, 3}, {0.2f, 0.3f, 50}};
    for (const auto& setup : kSetups) {
        Camera* camera = Make(setup);
        const Transform& eye = camera->GetTransform();
        for (const auto& local : localPoints) {
            SCOPED_TRACE(std::string(setup.label) + ", point " + std::to_string(local.x) + " " +
                         std::to_string(local.y) + " " + std::to_string(local.z));
            // Moving the point out through the camera's transform means local.z remains the
            // expected depth however the camera is turned.
            glm::vec3 world = eye.TransformPoint(local);
            glm::vec3 screen = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << "z is the distance in front";
            EXPECT_TRUE(Close(camera->ScreenToWorldPoint(screen), world, 1e-3f));
            glm::vec3 viewport = camera->WorldToViewportPoint(world);
            // Allows more than the viewport check below because pixel values run into the hundreds
            // while viewport values lie around 0 to 1.
            EXPECT_TRUE(Close(camera->ViewportToScreenPoint(viewport), screen, 1e-2f));
            EXPECT_TRUE(Close(camera->ScreenToViewportPoint(screen), viewport, 1e-5f));
            EXPECT_TRUE(Close(camera->ViewportToWorldPoint(viewport), world, 1e-3f));
            // The matrices the renderer draws with put the point where the maths says.
            glm::vec4 clip = camera->ViewProjectionMatrix() * glm::vec4(world, 1.0f);
            // Dividing by w gives -1 to 1, and halving and adding 0.5 turns that into 0 to 1, so
            // the centre goes from 0 to 0.5.
            glm::vec2 fromMatrices = glm::vec2(clip) / clip.w * 0.5f + 0.5f;
            EXPECT_NEAR(fromMatrices.x, viewport.x, 1e-4f);
            EXPECT_NEAR(fromMatrices.y, viewport.y, 1e-4f);
            EXPECT_GT(clip.z / clip.w, -1.0f) << "inside the depth range";
            EXPECT_LT(clip.z / clip.w, 1.0f);
        }
    }
}

TEST_F(CameraTest, ViewportEdgesMatchTheProjection) {
    // The size is fixed because the expected pixels below depend on it: the middle is (270, 480).
    Screen::SetSize(540, 960);
    auto* object = GameObject::Create("Eye");
    auto* camera = object->AddComponent<Camera>();
    camera->fieldOfView = 60;
    const float distance = 10;
    // Half of the 60 degree view is 30 degrees, so at distance 10 the top edge lies about 5.77 up.
    // The width follows from the screen's shape, 5.77 * 540 / 960, or about 3.25.
    const float halfHeight = distance * std::tan(30 * Deg2Rad);
    const float halfWidth = halfHeight * 540.0f / 960.0f;
    struct Case {
        const char* label;
        glm::vec3 world;
        glm::vec3 screen;
    };
    const Case cases[] = {
        {"straight ahead is the middle", {0, 0, distance}, {270, 480, distance}},
        {"the top edge of the view", {0, halfHeight, distance}, {270, 960, distance}},
        // Mirroring Z for GL must not mirror X: right of the camera is right on the screen.
        {"the right edge of the view", {halfWidth, 0, distance}, {540, 480, distance}},
        {"bottom-left corner", {-halfWidth, -halfHeight, distance}, {0, 0, distance}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Close(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f)) << c.label;

    camera->orthographic = true;
    camera->orthographicSize = 5;
    // The point is the top right corner, 2.8125 across and 5 up. Its depth of 3 does not affect x
    // and y, since there is no perspective.
    EXPECT_TRUE(Close(camera->WorldToScreenPoint({5 * 540.0f / 960.0f, 5, 3}), {540, 960, 3}, 1e-2f))
        << "orthographic size is half the view's height";
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndPassesThroughThePixel) {
    const glm::vec2 pixels[] = {{270, 480}, {10, 950}, {530, 5}};
    for (const auto& setup : kSetups) {
        Camera* camera = Make(setup);
        const Transform& eye = camera->GetTransform();
        for (glm::vec2 pixel : pixels) {
            // Moves the pixel into the camera's own part of the screen: on a 540 wide screen, the
            // right-half camera turns x 10 into 270 + 5 = 275. y needs no change because every
            // setup spans the full height.
            pixel.x = camera->PixelRect().x + pixel.x * setup.rect.width;
            SCOPED_TRACE(std::string(setup.label) + ", pixel " + std::to_string(pixel.x) + " " +
                         std::to_string(pixel.y));
            Ray ray = camera->ScreenPointToRay(pixel);
            // Measured along the view direction, not as a length, because a perspective ray
            // towards a corner starts farther from the eye than the near plane's distance.
            EXPECT_NEAR(glm::dot(ray.Origin() - eye.Position(), eye.Forward()), camera->nearClipPlane, 1e-4f);
            EXPECT_NEAR(glm::length(ray.Direction()), 1.0f, 1e-5f);
            // Without perspective the rays are parallel, whichever pixel they start from.
            if (setup.orthographic) {
                EXPECT_TRUE(Close(ray.Direction(), eye.Forward(), 1e-5f));
            }
            // Points at any of these distances must fall on the same pixel, which holds only if
            // the ray's start and direction are both right.
            for (float along : {0.0f, 1.0f, 40.0f, 300.0f}) {
                glm::vec3 screen = camera->WorldToScreenPoint(ray.GetPoint(along));
                EXPECT_NEAR(screen.x, pixel.x, 1e-2f) << along << " along";
                EXPECT_NEAR(screen.y, pixel.y, 1e-2f) << along << " along";
            }
        }
    }
}

TEST_F(CameraTest, TargetTextureSetsThePixelSpace) {
    auto* camera = GameObject::Create("Eye")->AddComponent<Camera>();
    camera->targetTexture = std::make_shared<RenderTexture>(64, 32);
    camera->rect = {0.5f, 0, 0.5f, 1};
    // Half of the 64 x 32 texture begins at x 32 and is 32 wide and 32 high, so the aspect is 1.
    // The screen's size plays no part, and a point straight ahead falls on 32 + 16 = 48 across and
    // 16 up.
    EXPECT_EQ(camera->PixelRect(), (Rect{32, 0, 32, 32}));
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    EXPECT_TRUE(Close(camera->WorldToScreenPoint({0, 0, 4}), {48, 16, 4}, 1e-3f));
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    auto tagged = [](const char* name) {
        auto* object = GameObject::Create(name);
        object->SetTag("MainCamera");
        return object->AddComponent<Camera>();
    };
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* disabled = tagged("Disabled");
    disabled->SetEnabled(false);
    Camera* inactive = tagged("Inactive");
    inactive->GetGameObject().SetActive(false);
    auto* untagged = GameObject::Create("Untagged")->AddComponent<Camera>();
    Camera* first = tagged("First");
    Camera* second = tagged("Second");

    EXPECT_EQ(Camera::Main(), first);
    // The list holds cameras that are enabled on active objects, in the order they were enabled. A
    // tag is not needed, so the untagged camera appears here though it cannot be the main one.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{untagged, first, second}));
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), second) << "enable order decides, and Disabled came back last";
    // Changes the tag of a camera that stays enabled, so Main has to go by the current tag and not
    // by the one seen on enabling.
    second->GetGameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), disabled);
    Destroy(&disabled->GetGameObject());
    // First is disabled and Second has lost its tag, so the destroyed camera was the last
    // candidate. The check comes after a full step and says nothing about the moment between
    // Destroy and that step.
    engine->Step(0.016);
    EXPECT_EQ(Camera::Main(), nullptr) << "destroyed cameras leave the list";
}

}  // namespace
