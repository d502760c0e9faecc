/*
 * Checks which way a billboard turns its object in each mode, and that it uses the camera's final
 * pose of the frame. The tests place a camera and a label, run whole frames and compare the
 * label's transform with directions worked out from the camera. LateMover shifts the camera during
 * OnLateUpdate, so a billboard that turned any earlier would lag behind.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

using BillboardTest = testing_support::RenderTest;

// Moves its camera in the after-every-frame step, as a following camera does.
class LateMover : public Behaviour {
public:
    glm::vec3 step{0.0f};
    glm::vec3 turn{0.0f};

protected:
    // Both changes add to the current pose, so they build up: three frames with a step of 0.5
    // along x move the camera by 1.5.
    void OnLateUpdate() override {
        GetTransform().SetPosition(GetTransform().Position() + step);
        GetTransform().Rotate(turn);
    }
};

TEST_F(BillboardTest, FacesTheCameraAsItsModeSays) {
    struct Case {
        const char* label;
        BillboardMode mode;
        bool upright;
        glm::vec3 place;
    };
    const Case cases[] = {
        {"flat to the screen", BillboardMode::CameraRotation, false, {2, 0, 3}},
        {"towards the camera", BillboardMode::LookAtCamera, false, {2, 0, 3}},
        {"flat to the screen, standing straight", BillboardMode::CameraRotation, true, {2, 0, 3}},
        {"towards the camera, standing straight", BillboardMode::LookAtCamera, true, {2, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one test, so each sets up its own scene, camera and label.
        FreshScene();
        Camera* camera = AddCamera({0, 8, -6}, {0, 0, 2});
        auto* label = GameObject::Create("Label");
        label->GetTransform().SetPosition(c.place);
        auto* billboard = label->AddComponent<Billboard>();
        billboard->mode = c.mode;
        billboard->upright = c.upright;
        Frame();

        const Transform& eye = camera->GetTransform();
        const Transform& turned = label->GetTransform();
        // Flat to the screen ignores where the label stands. Towards the camera uses the line from
        // the eye to the label, here (2, 0, 3) - (0, 8, -6) = (2, -8, 9), so Forward points away
        // from the camera.
        glm::vec3 expected = c.mode == BillboardMode::CameraRotation
                                 ? eye.Forward()
                                 : glm::normalize(c.place - eye.Position());
        // Dropping y leaves (2, 0, 9) in the second mode, and normalizing again restores the
        // length lost with it.
        if (c.upright) expected = glm::normalize(glm::vec3(expected.x, 0, expected.z));
        EXPECT_NEAR(glm::distance(turned.Forward(), expected), 0.0f, 1e-4f);
        if (c.upright) {
            EXPECT_NEAR(turned.Up().y, 1.0f, 1e-5f);
        }
        // Text reads left to right on the screen: its +X goes the camera's way.
        EXPECT_GT(glm::dot(turned.Right(), eye.Right()), 0.5f);
    }
}

TEST_F(BillboardTest, FollowsACameraMovedAfterTheFrameCallsInTheSameFrame) {
    Camera* camera = AddCamera({0, 5, -5}, {0, 0, 0});
    auto* mover = camera->GetGameObject().AddComponent<LateMover>();
    mover->step = {0.5f, 0, 0};
    mover->turn = {0, 7, 0};
    auto* label = GameObject::Create("Label");
    label->AddComponent<Billboard>();
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        // An exact comparison, so the default mode must copy the camera's rotation. Lagging one
        // frame would leave it short by one turn.
        EXPECT_EQ(label->GetTransform().Rotation(), camera->GetTransform().Rotation()) << "frame " << frame;
    }
    // LateMover goes on turning the camera in the next frame, so a billboard that still worked
    // would change the rotation kept below.
    label->GetComponent<Billboard>()->SetEnabled(false);
    glm::quat kept = label->GetTransform().Rotation();
    Frame();
    EXPECT_EQ(label->GetTransform().Rotation(), kept) << "a disabled billboard is left alone";
}

}  // namespace
