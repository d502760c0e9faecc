// The safe area, the target indicator, the bouncy button and the input field handler.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BouncyButton.h"
#include "game/ui/InputFieldHandler.h"
#include "game/ui/ScreenSafeArea.h"
#include "game/ui/TargetIndicator.h"
#include "tests/support/EngineFixture.h"

namespace {

using Zelk::General::ScreenSafeArea;
using Zelk::General::TargetIndicator::TargetIndicator;

constexpr float kFrame = 1.0f / 60.0f;  // seconds

// Shared ground for the screen tests: it builds a canvas and rectangles in code and advances time
// in equal frames, so durations can be counted in frames.
class ScreenControlTest : public testing_support::EngineTest {
protected:
    // Remembers the canvas in the member for tests that need the component, and returns its object
    // to serve as the parent for rectangles.
    engine::GameObject* MakeCanvas() {
        auto* root = engine::GameObject::Create("Canvas");
        engine::RectTransform::Of(*root);
        canvas = root->AddComponent<engine::Canvas>();
        return root;
    }

    // A UI rectangle under parent, anchored to the parent's middle unless given anchors.
    static engine::RectTransform& MakeRect(engine::GameObject* parent, const char* name, glm::vec2 size,
                                           glm::vec2 anchorMin = {0.5f, 0.5f},
                                           glm::vec2 anchorMax = {0.5f, 0.5f}) {
        auto* object = engine::GameObject::Create(name, &parent->GetTransform());
        auto& rect = engine::RectTransform::Of(*object);
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        // When both anchors are the same point, this is the rectangle's size. When they span the
        // parent, it is added to that span, so (0, 0) fills the parent and (-200, -200) leaves 100
        // pixels on each side.
        rect.SetSizeDelta(size);
        return rect;
    }

    // Input moves to its next frame before the engine steps. The step is a constant 1/60 s, so 12
    // frames are always 0.2 s.
    void Frame() {
        engine::InputFeed::NextFrame();
        engine->Step(kFrame);
    }

    engine::Canvas* canvas = nullptr;
};

TEST_F(ScreenControlTest, ThePanelTakesTheReportedSafeAreaAndAPhonesTableWhereItReportsTheWholeAxis) {
    struct Case {
        const char* name;
        bool phone;
        glm::ivec2 screen;
        engine::Rect safeArea;  // pixels; empty: the whole screen
        glm::vec2 anchorMin;
        glm::vec2 anchorMax;
    };
    // Where the reported area is smaller than the screen, an anchor is the pixel edge divided by
    // the screen size: 1728 / 1920 = 0.9, 54 / 1080 = 0.05 and (54 + 972) / 1080 = 0.95. A phone
    // that reports its long axis as wholly free gets fixed insets there, on y in portrait and on x
    // in landscape. Its short axis stays 0 to 1, and a desktop gets no insets at all.
    const std::vector<Case> cases = {
        {"portrait phone, all reported free", true, {1080, 1920}, {}, {0, 0.04187192f}, {1, 0.9458128f}},
        {"notch at the top only", true, {1080, 1920}, {0, 0, 1080, 1728}, {0, 0}, {1, 0.9f}},
        {"landscape left, all reported free", true, {1920, 1080}, {}, {0.055f, 0}, {0.945f, 1}},
        {"notch and rounded corners",
         true,
         {1080, 1920},
         {54, 96, 972, 1728},
         {0.05f, 0.05f},
         {0.95f, 0.95f}},
        {"a desktop window is all safe", false, {1280, 720}, {}, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets reset statics and a new engine, so no screen size, safe area or device
        // type carries over from the case before. Objects of the previous engine are gone after
        // this, so the canvas and panel have to be made again.
        engine::StaticResets::RunAll();
        engine = std::make_unique<engine::Engine>(Settings());
        engine::InputFeed::SetDeviceType(c.phone ? engine::DeviceType::Handheld
                                                 : engine::DeviceType::Desktop);
        engine::Screen::SetSize(c.screen.x, c.screen.y);
        // An empty rectangle in the table means no area is set, leaving what the screen reports by
        // itself.
        if (c.safeArea.width > 0) engine::Screen::SetSafeArea(c.safeArea);
        auto* root = MakeCanvas();
        auto& panel = MakeRect(root, "Safe", {0, 0}, {0, 0}, {1, 1});
        panel.GetGameObject().AddComponent<ScreenSafeArea>();
        Frame();
        Frame();
        EXPECT_NEAR(panel.AnchorMin().x, c.anchorMin.x, 1e-5f);
        EXPECT_NEAR(panel.AnchorMin().y, c.anchorMin.y, 1e-5f);
        EXPECT_NEAR(panel.AnchorMax().x, c.anchorMax.x, 1e-5f);
        EXPECT_NEAR(panel.AnchorMax().y, c.anchorMax.y, 1e-5f);
    }
}

TEST_F(ScreenControlTest, ThePanelFollowsTheSafeAreaWhenItChanges) {
    engine::InputFeed::SetDeviceType(engine::DeviceType::Handheld);
    engine::Screen::SetSize(1000, 2000);
    auto* root = MakeCanvas();
    auto& panel = MakeRect(root, "Safe", {0, 0}, {0, 0}, {1, 1});
    panel.GetGameObject().AddComponent<ScreenSafeArea>();
    Frame();
    // The area changes only after the panel has run a frame, so the panel has to notice it while
    // running. Both axes are partly covered, which gives plain ratios: 100 / 1000 = 0.1 on the
    // left and (200 + 1600) / 2000 = 0.9 at the top.
    engine::Screen::SetSafeArea({100, 200, 800, 1600});
    Frame();
    EXPECT_NEAR(panel.AnchorMin().x, 0.1f, 1e-5f);
    EXPECT_NEAR(panel.AnchorMin().y, 0.1f, 1e-5f);
    EXPECT_NEAR(panel.AnchorMax().x, 0.9f, 1e-5f);
    EXPECT_NEAR(panel.AnchorMax().y, 0.9f, 1e-5f);
}

// A 1000 x 1000 screen seen by an orthographic camera at the origin looking down +Z: a world point
// (x, y, 10) shows at pixel (500 + 100 x, 500 + 100 y). The viewport leaves 100 pixels round the edge.
class TargetIndicatorTest : public ScreenControlTest {
protected:
    void SetUp() override {
        ScreenControlTest::SetUp();
        engine::Screen::SetSize(1000, 1000);
        auto* view = engine::GameObject::Create("View")->AddComponent<engine::Camera>();
        view->orthographic = true;
        // Half the visible height in world units: 10 units over 1000 pixels makes 100 pixels a
        // unit.
        view->orthographicSize = 5.0f;
        auto* root = MakeCanvas();
        // Stretched over the canvas and shrunk by 200 each way, it spans pixels 100 to 900 on both
        // axes. These are the edges the arrow is held to.
        auto& viewport = MakeRect(root, "Viewport", {-200, -200}, {0, 0}, {1, 1});
        // Anchored to the middle, so directions are measured from pixel (500, 500).
        auto& from = MakeRect(root, "From", {10, 10});
        arrow = &MakeRect(root, "Arrow", {50, 50});
        target = engine::GameObject::Create("Target");
        auto* object = engine::GameObject::Create("Indicator");
        // The indicator stays inactive until its references and listeners are in place, so it
        // first becomes active fully set up.
        object->SetActive(false);
        indicator = object->AddComponent<TargetIndicator>();
        indicator->canvas = canvas;
        indicator->indicatorViewport = &viewport;
        indicator->indicator = arrow;
        indicator->from = &from;
        indicator->worldCamera = view;
        indicator->events.targetEnterViewportEvent.AddListener([this] { ++entered; });
        indicator->events.targetLeaveViewportEvent.AddListener([this] { ++left; });
        object->SetActive(true);
    }

    engine::RectTransform* arrow = nullptr;
    engine::GameObject* target = nullptr;
    TargetIndicator* indicator = nullptr;
    int entered = 0;
    int left = 0;
};

TEST_F(TargetIndicatorTest, TheArrowSitsOverTheTargetOnScreenAndAtTheViewportsEdgeToward) {
    struct Case {
        glm::vec2 world;  // x, y at depth 10
        bool onScreen;
        glm::vec2 arrowAt;  // pixels
    };
    // Off screen, the line from the middle to the target is cut at the viewport's edge. World (10,
    // 5) is 1000 and 500 pixels away; scaling by 0.4 brings x to the 400 limit and y to 200, which
    // gives (900, 700). For (-5, 10) the y axis is the limit, giving (300, 900), and (8, 8) meets
    // both limits in the corner. On screen the arrow is simply at the target's pixel.
    const std::vector<Case> cases = {
        {{0, 0}, true, {500, 500}},    {{2, 1}, true, {700, 600}},    {{10, 0}, false, {900, 500}},
        {{-10, 0}, false, {100, 500}}, {{0, -20}, false, {500, 100}}, {{8, 8}, false, {900, 900}},
        {{10, 5}, false, {900, 700}},  {{-5, 10}, false, {300, 900}},
    };
    indicator->SetTarget(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target at " << c.world.x << ", " << c.world.y);
        target->GetTransform().SetPosition({c.world, 10.0f});
        Frame();
        indicator->Display();  // turns the arrow at once
        EXPECT_EQ(indicator->TargetIsOnScreen(), c.onScreen);
        // The layout is brought up to date before the position is read from the transform.
        arrow->RefreshLayout();
        const glm::vec3 at = arrow->GetTransform().Position();
        EXPECT_NEAR(at.x, c.arrowAt.x, 0.05f);
        EXPECT_NEAR(at.y, c.arrowAt.y, 0.05f);
        // Normalizing a zero vector would give NaN and fail the comparison.
        if (c.world == glm::vec2(0.0f)) continue;  // over the from point: no direction
        // The arrow's own up axis, once rotated, must point from the middle to the target: for
        // world (0, -20) that is straight down, (0, -1). World and pixel directions agree because
        // both axes have the same scale.
        const glm::vec3 up = arrow->GetTransform().Rotation() * glm::vec3(0, 1, 0);
        const glm::vec2 toward = glm::normalize(glm::vec2(500, 500) + c.world * 100.0f - glm::vec2(500, 500));
        EXPECT_NEAR(up.x, toward.x, 1e-4f);
        EXPECT_NEAR(up.y, toward.y, 1e-4f);
    }
}

TEST_F(TargetIndicatorTest, LeavingAndComingBackTellEachHookOnce) {
    // The target is placed in view before it is handed over, so the enter hook has to fire inside
    // SetTarget, with no frame run.
    target->GetTransform().SetPosition({0, 0, 10});
    indicator->SetTarget(target);
    EXPECT_EQ(entered, 1) << "set on screen: told at once";
    // Moves left in half units to -7.5, past the viewport's edge at -4 and the screen's at -5.
    // Several frames follow outside, and the leave hook must still have fired only once.
    for (float x = 0.0f; x > -8.0f; x -= 0.5f) {
        target->GetTransform().SetPosition({x, 0, 10});
        Frame();
    }
    EXPECT_EQ(left, 1);
    arrow->RefreshLayout();
    EXPECT_NEAR(arrow->GetTransform().Position().x, 100.0f, 0.05f) << "on the left edge";
    for (float x = -8.0f; x < 0.0f; x += 0.5f) {
        target->GetTransform().SetPosition({x, 0, 10});
        Frame();
    }
    // One from SetTarget and one from the return. The frames spent in view after coming back add
    // nothing.
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(left, 1);
}

TEST_F(ScreenControlTest, ABouncyButtonShrinksWhilePressedAndSpringsBack) {
    auto* root = MakeCanvas();
    auto& rect = MakeRect(root, "Button", {100, 60});
    rect.GetGameObject().AddComponent<engine::Image>();
    auto* button = rect.GetGameObject().AddComponent<engine::Button>();
    auto* bouncy = rect.GetGameObject().AddComponent<BouncyButton>();
    bouncy->pressedScale = {0.8f, 0.8f, 1.0f};
    // A tenth of a second is 6 frames, so the 12-frame waits below run for twice the scaling time
    // and the end scale can be checked closely.
    bouncy->scaleTime = 0.1f;
    Frame();
    engine::PointerEventData data;
    struct Case {
        bool interactable;
        glm::vec3 whilePressed;
    };
    // A button that isn't interactable must ignore the press and stay at full scale, while the
    // interactable one reaches the pressed scale.
    for (const Case& c : {Case{true, {0.8f, 0.8f, 1.0f}}, Case{false, {1.0f, 1.0f, 1.0f}}}) {
        SCOPED_TRACE(c.interactable ? "interactable" : "not interactable");
        button->SetInteractable(c.interactable);
        // Pointer events are passed straight to the component, so no pointer position or hit
        // testing is involved.
        bouncy->OnPointerDown(data);
        for (int i = 0; i < 12; ++i) Frame();
        const glm::vec3 pressed = rect.GetTransform().LocalScale();
        EXPECT_NEAR(glm::length(pressed - c.whilePressed), 0.0f, 1e-5f);
        bouncy->OnPointerUp(data);
        // Only one frame after the release, well short of the 6 the scaling takes, so the
        // interactable button must still be below full size. A jump straight back would fail here.
        Frame();
        if (c.interactable) {
            EXPECT_LT(rect.GetTransform().LocalScale().x, 1.0f) << "springs back over time";
        }
        for (int i = 0; i < 12; ++i) Frame();
        EXPECT_NEAR(glm::length(rect.GetTransform().LocalScale() - glm::vec3(1.0f)), 0.0f, 1e-5f);
    }
    bouncy->OnPointerDown(data);
    Frame();
    bouncy->OnPointerExit(data);  // dragged off the button
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_NEAR(glm::length(rect.GetTransform().LocalScale() - glm::vec3(1.0f)), 0.0f, 1e-5f);
}

TEST_F(ScreenControlTest, TheInputFieldHandlerCleansTellsAndKeepsTheText) {
    auto* root = MakeCanvas();
    auto& rect = MakeRect(root, "Field", {300, 60});
    auto* field = rect.GetGameObject().AddComponent<engine::InputField>();
    auto* object = engine::GameObject::Create("Handler");
    // The handler is configured while inactive, so its settings and the listener are in place
    // before it starts.
    object->SetActive(false);
    auto* handler = object->AddComponent<Zelk::UI::InputFieldHandler>();
    handler->inputField = field;
    handler->applyRegexToInput = true;
    // Matches are removed from the input, not kept: "ab1" loses its digit and then reads "AB" in
    // upper case.
    handler->regexString = "[0-9]";
    handler->toUpper = true;
    handler->saveValue = true;
    handler->saveKey = "PlayerName";
    std::vector<std::string> told;
    handler->inputCompleteAction.Add([&](const std::string& text) { told.push_back(text); });
    object->SetActive(true);
    Frame();
    // Called directly with raw text that the field never held. The cleaned form must then appear
    // in four places: the field, the handler's current value, the listener and the stored
    // preference.
    handler->OnInputComplete("ab1");
    EXPECT_EQ(field->text, "AB");
    EXPECT_EQ(handler->CurrentValue(), "AB");
    EXPECT_EQ(told, std::vector<std::string>{"AB"});
    EXPECT_EQ(engine::PreferenceStore::Current().GetString("PlayerName"), "AB");

    // A later start finds the kept text in the field.
    auto* again = engine::GameObject::Create("Again");
    again->SetActive(false);
    auto* fieldAgain = again->AddComponent<engine::InputField>();
    auto* handlerAgain = again->AddComponent<Zelk::UI::InputFieldHandler>();
    // This handler gets no pattern and no upper-casing, and no input is completed on it, so the
    // "AB" in its field can only come from the store under the shared key.
    handlerAgain->inputField = fieldAgain;
    handlerAgain->saveValue = true;
    handlerAgain->saveKey = "PlayerName";
    again->SetActive(true);
    Frame();
    EXPECT_EQ(fieldAgain->text, "AB");
}

}  // namespace
