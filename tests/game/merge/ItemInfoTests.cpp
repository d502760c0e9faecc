/*
 * Tests the item info panel and the spinning preview model on real game objects. The first test
 * ties engine hooks to the panel's Display and Hide operations and records its events in order;
 * the last builds panel and preview from one JSON template. Between them a fixture feeds touches
 * into the input feed, runs frames, and reads back the spin controller's state, speed and
 * rotation. Cases in one loop share a controller, so each ends with a release, and where a flick
 * could carry over, with a disable and enable.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Hook.h"
#include "engine/render/Camera.h"
#include "game/merge/MergeItemPreviewSpinController.h"
#include "game/merge/ScreenDisplayItemInfo.h"
#include "tests/game/merge/MergeBoardFixture.h"
#include "tests/support/GameFixture.h"

namespace merge_test {
namespace {

using Merge::MergeItemPreviewSpinController;
using Merge::ScreenDisplayItemInfo;
using Strings = std::vector<std::string>;
using State = MergeItemPreviewSpinController::State;

// The preview is an item of its own, apart from the one on the board. MergeItemInfo hands out
// shared pointers, so the comparisons here test for the very same record, not for equal contents.
TEST_F(MergeBoardTest, DisplayFromTheTapHookSharesTheRecordAndFillsThePanelInOrder) {
    Start({.slotIds = Ids(1), .defaultItems = {Info(0, ResourceItemType::Wood, 0)}});
    Merge::MergeItem* tapped = slots[0]->OccupiedMergeItem();
    ASSERT_NE(tapped, nullptr);

    auto* preview = engine::GameObject::Create("Preview")->AddComponent<Merge::MergeItem>();
    auto* panel = engine::GameObject::Create("Info Panel")->AddComponent<ScreenDisplayItemInfo>();
    panel->displayMergeItem = preview;
    Strings told;
    panel->setNameEvent.AddListener([&](std::string text) { told.push_back("name " + text); });
    panel->setLevelEvent.AddListener([&](std::string text) { told.push_back("level " + text); });
    panel->setDescriptionEvent.AddListener([&](std::string text) { told.push_back("description " + text); });
    panel->displayEvent.AddListener([&] {
        // Evaluated while displayEvent is running, so it shows that the preview already holds the
        // record at that moment. The check after Invoke could not tell which of the two came
        // first.
        told.push_back(preview->MergeItemInfo() == tapped->MergeItemInfo() ? "display, preview shares"
                                                                           : "display, preview differs");
    });
    panel->hideEvent.AddListener([&] { told.push_back("hide"); });

    // Wired the way scene data wires it: the tap hook hands its item to Display.
    engine::Hook<Merge::MergeItem*> tapHook;
    engine::HookCall call;
    call.target = engine::Ref<engine::Object>(panel);
    call.operation = "Display";
    // With a Dynamic argument, Display gets whatever Invoke was given, so one hook serves every
    // item.
    call.mode = engine::HookCall::ArgumentMode::Dynamic;
    // The operation is known here only by its text name, which is looked up through the registry.
    // The test stops if that fails, because the later checks would then be about an unwired hook.
    ASSERT_TRUE(tapHook.AddCall(call, registry.get()));
    engine::Hook<> closeHook;
    engine::HookCall close;
    close.target = engine::Ref<engine::Object>(panel);
    close.operation = "Hide";
    ASSERT_TRUE(closeHook.AddCall(close, registry.get()));

    tapHook.Invoke(tapped);
    // The record has level 0, and the panel shows levels counted from one, hence "Level 1".
    EXPECT_EQ(told, (Strings{"name Twig", "level Level 1", "description Thin.", "display, preview shares"}));
    EXPECT_EQ(preview->MergeItemInfo().get(), tapped->MergeItemInfo().get());

    told.clear();
    // Displaying a null item raises none of the panel's events, so the only entry left is the one
    // from the close hook.
    tapHook.Invoke(nullptr);
    closeHook.Invoke();
    EXPECT_EQ(told, Strings{"hide"});
}

// A 540 x 960 screen at 120 dpi, so one full turn (2.5 inches) is 300 pixels and a pixel of drag turns
// the preview 1.2 degrees. The input camera looks down +Z at a unit box on layer 8 at the origin; the
// screen centre hits it.
class PreviewSpinTest : public testing_support::GameTest {
protected:
    static constexpr float Dt = 1.0f / 60.0f;  // seconds
    static constexpr int PreviewLayer = 8;
    static constexpr glm::vec2 Centre{270.0f, 480.0f};

    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetSize(540, 960);
        engine::Screen::SetDpi(120.0f);
        auto* eye = engine::GameObject::Create("Preview Camera");
        // Ten units back along Z puts the box at the origin in front of the camera.
        eye->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye->AddComponent<engine::Camera>();
        auto* model = engine::GameObject::Create("Preview Model");
        model->SetLayer(PreviewLayer);
        model->AddComponent<engine::BoxCollider>();
        spin = model->AddComponent<MergeItemPreviewSpinController>();
        spin->inputCamera = camera;
        spin->inputLayerMask = engine::LayerMask::Of(PreviewLayer);
    }

    // Touches are handed to the feed first, then the feed steps on, then the game runs. In that
    // order, a touch set just before Frame is the one the controller acts on in this frame.
    void Frame(float seconds = Dt) {
        engine::InputFeed::NextFrame();
        Frames(1, seconds);
    }
    // Finger 0 is used throughout, so Press, DragBy and Release concern one touch. Press leaves x
    // alone: a test that presses again must first set x back to the centre, or its first step
    // would jump from where the last drag ended.
    void Press(glm::vec2 at = Centre) {
        engine::InputFeed::BeginTouch(0, at);
        Frame();
    }
    // Moves the finger by the pixel steps, one frame each.
    void DragBy(const std::vector<float>& steps) {
        for (float step : steps) {
            // x carries over from call to call, so the steps are offsets and a second DragBy goes
            // on where the first stopped. The height stays at the centre, which keeps the drag
            // horizontal.
            x += step;
            engine::InputFeed::MoveTouch(0, {x, Centre.y});
            Frame();
        }
    }
    // The length of the release frame matters, because the flick speed is the angle step divided
    // by it. A test can pass 0 to try a frame that took no time.
    void Release(float seconds = Dt) {
        engine::InputFeed::EndTouch(0);
        Frame(seconds);
    }

    // Needs at least one recorded sample, since back() on an empty list is undefined. Call it
    // during a drag, not after enabling, which empties the list.
    float NewestAngle() const { return spin->RotationAccelerationKeyframes().back().angle; }
    // Compares by the angle between the two rotations, so rounding in the single components does
    // not fail a test.
    static void ExpectRotation(const glm::quat& seen, const glm::quat& expected) {
        EXPECT_LT(engine::Angle(seen, expected), 0.05f);
    }

    // Both pointers are set by SetUp and not owned here; the game objects hold the components.
    engine::Camera* camera = nullptr;
    MergeItemPreviewSpinController* spin = nullptr;
    float x = Centre.x;
};

TEST_F(PreviewSpinTest, DragTurnsThePreviewByTheDraggedInchesAboutTheWorldUpAxis) {
    struct Case {
        const char* name;
        float pixels;
        float angle;  // degrees
    };
    // A drag to the right gives a negative angle: 150 pixels x 1.2 degrees = 180, so -180. The
    // left drag of 75 pixels gives 75 x 1.2 = +90.
    const Case cases[] = {
        {"2.5 inches right is a full clockwise turn", 300.0f, -360.0f},
        {"1.25 inches right is half a turn", 150.0f, -180.0f},
        {"0.625 inches left is a quarter turn back", -75.0f, 90.0f},
        {"no drag, no turn", 0.0f, 0.0f},
    };
    Frames(3);  // the idle spin has turned it, so the drag starts from a rotation of its own
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The press lands on the centre, so x must start there for c.pixels to be the whole offset
        // of the drag.
        x = Centre.x;
        Press();
        ASSERT_EQ(spin->CurrentState(), State::ManuallySpinning);
        // Read after the press frame, as the drag turns the model from the rotation it had at
        // touch-down. Comparing with the identity would fail, because idling and earlier cases
        // have already turned it.
        const glm::quat atPress = spin->TouchDownRotation();
        DragBy({c.pixels});
        EXPECT_NEAR(NewestAngle(), c.angle, 1e-3f);
        // The turn stands on the left of the product, which applies it about the world's up axis
        // and not the model's own.
        ExpectRotation(spin->GetTransform().LocalRotation(),
                       engine::AngleAxis(c.angle, engine::VecUp) * atPress);
        // Letting go returns the controller to WaitingForTouch, which the next case needs for its
        // press to be taken.
        Release();
        EXPECT_EQ(spin->CurrentState(), State::WaitingForTouch);
    }
}

TEST_F(PreviewSpinTest, PressesThatMissThePreviewLeaveItIdling) {
    struct Case {
        const char* name;
        glm::vec2 at;
        engine::LayerMask mask;
    };
    // The second case presses the very spot that hits in the other tests, so only the layer mask
    // can turn it away.
    const Case cases[] = {
        {"beside the model", {20.0f, 20.0f}, engine::LayerMask::Of(PreviewLayer)},
        {"on the model, but not on the masked layers", Centre, engine::LayerMask::Of(PreviewLayer + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spin->inputLayerMask = c.mask;
        const glm::quat before = spin->GetTransform().LocalRotation();
        Press(c.at);
        EXPECT_EQ(spin->CurrentState(), State::WaitingForTouch);
        ExpectRotation(spin->GetTransform().LocalRotation(), before);  // the press frame does not idle
        // The finger is still down, yet the preview turns again: a press that missed costs one
        // idle frame and does not hold the model.
        Frame();
        EXPECT_GT(engine::Angle(spin->GetTransform().LocalRotation(), before), 0.0f);
        Release();
    }
}

TEST_F(PreviewSpinTest, ReleaseWithoutMovingGivesNoFlickAndThenTheIdleSpeed) {
    Press();
    // Two frames without movement leave only samples with no step between them, so the largest
    // recent step is 0 and so is the flick.
    DragBy({0.0f, 0.0f});
    Release();
    EXPECT_EQ(spin->CurrentState(), State::WaitingForTouch);
    EXPECT_FLOAT_EQ(spin->CurrentSpinSpeed(), 0.0f);
    const glm::quat before = spin->GetTransform().LocalRotation();
    // The speed does not ease up from 0. The very next frame runs at the full 20 degrees per
    // second, which is 20 / 60, or about a third of a degree.
    Frame();
    EXPECT_FLOAT_EQ(spin->CurrentSpinSpeed(), 20.0f);
    ExpectRotation(spin->GetTransform().LocalRotation(),
                   engine::AngleAxis(20.0f * Dt, engine::VecUp) * before);
}

TEST_F(PreviewSpinTest, FlickTakesTheLargestRecentStepOverTheReleaseFrameAndIsClamped) {
    struct Case {
        const char* name;
        std::vector<float> steps;  // pixels per frame
        float speed;               // degrees per second
    };
    // The 25 pixel step stands between two smaller ones, so taking the newest step would give 15 x
    // 1.2 x 60 x 0.1 = 108 instead of 180. For the limit, 600 pixels are 720 degrees in one frame,
    // and 720 x 60 x 0.1 = 4320 is cut to 2160.
    const Case cases[] = {
        // The 25 pixel step is 30 degrees: 30 x 60 x 0.1.
        {"left, largest step 30 degrees", {-10.0f, -25.0f, -15.0f}, 180.0f},
        {"right turns the other way", {10.0f, 25.0f, 15.0f}, -180.0f},
        {"above the limit", {-600.0f}, 2160.0f},
        {"below the negative limit", {600.0f}, -2160.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        x = Centre.x;
        Press();
        DragBy(c.steps);
        Release();
        EXPECT_NEAR(spin->CurrentSpinSpeed(), c.speed, 1e-2f);
        // Switching the controller off and on empties its samples and restores the idle speed, so
        // this flick does not run on into the next case.
        spin->SetEnabled(false);
        spin->SetEnabled(true);
    }
}

TEST_F(PreviewSpinTest, FlickSlowsBackToTheIdleSpeedKeepingItsDirection) {
    // A direction of 1 drags left and spins with a positive speed. With -1 the spin settles
    // towards -20, not +20, so a flick is never turned round while it slows.
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        x = Centre.x;
        Press();
        DragBy({-25.0f * direction});
        Release();
        float expected = 180.0f * direction;
        ASSERT_NEAR(spin->CurrentSpinSpeed(), expected, 1e-2f);
        for (int frame = 0; frame < 120; ++frame) {
            const glm::quat before = spin->GetTransform().LocalRotation();
            Frame();
            // Each frame closes 0.6 / 60, or one hundredth, of the gap to the idle speed. The
            // first goes from 180 to 180 - 160 x 0.01 = 178.4. It is updated before the rotation
            // check because the frame turns the model by the speed already slowed.
            expected += (20.0f * direction - expected) * 0.6f * Dt;
            ASSERT_NEAR(spin->CurrentSpinSpeed(), expected, 1e-2f) << "frame " << frame;
            ExpectRotation(spin->GetTransform().LocalRotation(),
                           engine::AngleAxis(expected * Dt, engine::VecUp) * before);
        }
        // After 120 frames about 20 + 160 x 0.3 = 68 is left, so the spin is well below half its
        // start but has not reached the idle speed.
        EXPECT_GT(std::fabs(expected), 20.0f);
        EXPECT_LT(std::fabs(expected), 180.0f * 0.5f);
        spin->SetEnabled(false);
        spin->SetEnabled(true);
    }
}

TEST_F(PreviewSpinTest, AReleaseFrameThatTookNoTimeFallsBackToTheIdleSpeed) {
    // Dividing by a frame of zero seconds would make the first step infinite and the second, 0 /
    // 0, not a number. Both kinds are tried, as a clamp alone would deal with only one of them.
    for (std::vector<float> steps : {std::vector<float>{-25.0f}, std::vector<float>{0.0f}}) {
        x = Centre.x;
        Press();
        DragBy(steps);
        Release(0.0f);
        EXPECT_TRUE(std::isfinite(spin->CurrentSpinSpeed()));
        EXPECT_FLOAT_EQ(spin->CurrentSpinSpeed(), 20.0f);
        Frame();
        EXPECT_FLOAT_EQ(spin->CurrentSpinSpeed(), 20.0f);
    }
}

TEST_F(PreviewSpinTest, OnlyTheLastMomentsOfADragFlickAndEnablingStartsAfresh) {
    Press();
    DragBy({-50.0f});                      // a fast step, then the finger rests
    DragBy(std::vector<float>(20, 0.0f));  // a third of a second
    // Counted before the release, so the checks below can show that the release used up some of
    // the samples but not all.
    const std::size_t samples = spin->RotationAccelerationKeyframes().size();
    Release();
    // Had the early step counted, its 60 degrees would have given 60 x 60 x 0.1 = 360. Only the
    // resting frames lie within the window, so the flick is 0.
    EXPECT_FLOAT_EQ(spin->CurrentSpinSpeed(), 0.0f);
    // The walk stopped at the first sample past the window; the older ones wait for the next enable.
    EXPECT_GT(spin->RotationAccelerationKeyframes().size(), 0u);
    EXPECT_LT(spin->RotationAccelerationKeyframes().size(), samples);
    // Makes sure the preview is really turned; otherwise the identity check after enabling would
    // pass with nothing reset.
    ASSERT_GT(engine::Angle(spin->GetTransform().LocalRotation(), engine::IdentityRotation()), 1.0f);

    spin->SetEnabled(false);
    spin->SetEnabled(true);
    ExpectRotation(spin->GetTransform().LocalRotation(), engine::IdentityRotation());
    EXPECT_FLOAT_EQ(spin->CurrentSpinSpeed(), 20.0f);
    EXPECT_TRUE(spin->RotationAccelerationKeyframes().empty());
}

TEST_F(PreviewSpinTest, ThePanelAndThePreviewAreTunedFromTemplates) {
    engine::LogCapture log;
    // Bare numbers such as 21 and 31 refer to the ids of objects and components in the same
    // document. Both are used before the part that defines them, so references must also resolve
    // forwards.
    auto source = engine::Template::FromDocument(engine::Json::parse(R"({"root": {"id": 1, "name": "Info",
        "components": [{"type": "ScreenDisplayItemInfo", "id": 2, "displayMergeItem": 21,
                        "hideEvent": [{"target": 10, "operation": "SetActive", "argument": {"bool": false}}]}],
        "children": [
          {"id": 10, "name": "Panel"},
          {"id": 20, "name": "Model", "components": [
             {"type": "MergeItem", "id": 21},
             {"type": "MergeItemPreviewSpinController", "id": 22, "idleSpinSpeed": 30, "inchesForFullSpin": 2,
              "accelerateStrength": 0.2, "deccelerateStrength": 0.5, "maxAccelerationValue": 1000,
              "inputCamera": 31, "inputLayerMask": [8, 9]}]},
          {"id": 30, "name": "Preview Camera", "components": [{"type": "Camera", "id": 31}]}]}})"),
                                                 "info panel test");
    ASSERT_NE(source, nullptr);
    auto* panel = engine::Instantiate<ScreenDisplayItemInfo>(*source);
    ASSERT_NE(panel, nullptr);
    // The message reads front() only when the check fails, and then the list has at least one
    // entry.
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty())
        << log.Messages(engine::LogLevel::Error).front();
    engine::Transform& root = panel->GetTransform();
    // Children keep the order of the document: 0 is the panel, 1 the model, 2 the camera.
    EXPECT_EQ(panel->displayMergeItem.Get(), root.GetChild(1)->Owner().GetComponent<Merge::MergeItem>());
    auto* tuned = root.GetChild(1)->Owner().GetComponent<MergeItemPreviewSpinController>();
    ASSERT_NE(tuned, nullptr);
    EXPECT_EQ(std::vector<float>({tuned->idleSpinSpeed, tuned->inchesForFullSpin, tuned->accelerateStrength,
                                  tuned->deccelerateStrength, tuned->maxAccelerationValue}),
              std::vector<float>({30.0f, 2.0f, 0.2f, 0.5f, 1000.0f}));
    EXPECT_EQ(tuned->inputCamera.Get(), root.GetChild(2)->Owner().GetComponent<engine::Camera>());
    EXPECT_EQ(tuned->inputLayerMask, engine::LayerMask::Of(8).Add(9));
    // Enabling copies the idle speed into the current speed, so 30 here means that the template's
    // values were in place before the controller was enabled.
    EXPECT_FLOAT_EQ(tuned->CurrentSpinSpeed(), 30.0f) << "enabled with its own idle speed";

    // The stored hide event calls SetActive on object 10 with the false kept in the template, so
    // Hide itself needs no argument.
    panel->Hide();
    EXPECT_FALSE(root.GetChild(0)->Owner().ActiveSelf());
}

}  // namespace
}  // namespace merge_test
