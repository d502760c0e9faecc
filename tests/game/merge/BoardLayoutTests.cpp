// The shipped board scene at window shapes from a narrow phone to a wide monitor: every button and
// slot lies inside the window and a click anywhere on it reaches it, judged by the same hit test the
// pointer system uses for a player's clicks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiPanel.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

struct WindowShape {
    const char* name;
    int width;
    int height;
};

class BoardLayoutTest : public testing_support::ShippedSceneTest<>,
                        public testing::WithParamInterface<WindowShape> {
protected:
    // A desktop monitor's 96 dots per inch.
    engine::HeadlessBackendOptions ScreenOptions() override {
        engine::HeadlessBackendOptions screen;
        screen.width = GetParam().width;
        screen.height = GetParam().height;
        screen.dpi = 96.0f;
        return screen;
    }
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Board", 2);
    }
    static engine::Rect ScreenRectOf(engine::GameObject& object) {
        return engine::RectTransformUtility::ScreenRect(engine::RectTransform::Of(object));
    }
    static engine::Rect Window() {
        return {0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
                static_cast<float>(engine::Screen::Height())};
    }
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        constexpr float slack = 0.5f;  // pixels of rounding
        return inner.XMin() >= outer.XMin() - slack && inner.YMin() >= outer.YMin() - slack &&
               inner.XMax() <= outer.XMax() + slack && inner.YMax() <= outer.YMax() + slack;
    }
    // The centre and four points towards the corners: a covered part of the element shows in one.
    static std::vector<glm::vec2> Probes(const engine::Rect& area) {
        std::vector<glm::vec2> points{area.Center()};
        for (float fx : {0.15f, 0.85f})
            for (float fy : {0.15f, 0.85f}) points.push_back(area.Min() + area.Size() * glm::vec2(fx, fy));
        return points;
    }
    // Who a click at the point goes to.
    static engine::GameObject* ClickReceiver(const glm::vec2& point) {
        auto hit = engine::EventSystem::RaycastUi(point);
        return engine::EventSystem::FindReceiver<engine::IPointerClickHandler>(hit.gameObject.Get());
    }
    // Every active button is inside the window and takes a click anywhere on it.
    void ExpectButtonsInsideAndReachable(const std::set<std::string>& expected) {
        std::set<std::string> found;
        for (auto* button : AllOf<engine::Button>()) {
            auto& object = button->GetGameObject();
            if (!object.ActiveInHierarchy()) continue;
            found.insert(object.Name());
            auto area = ScreenRectOf(object);
            EXPECT_TRUE(Inside(area, Window())) << object.Name();
            for (auto point : Probes(area))
                EXPECT_EQ(ClickReceiver(point), &object) << object.Name() << " at " << point.x << ","
                                                         << point.y << " is covered by " << Where(point);
        }
        EXPECT_EQ(found, expected);
    }
    static std::string Where(const glm::vec2& point) {
        auto hit = engine::EventSystem::RaycastUi(point);
        return hit.gameObject ? hit.gameObject->Name() : std::string("nothing");
    }
};

TEST_P(BoardLayoutTest, EveryButtonAndSlotIsInsideTheWindowAndTakesClicksAllOver) {
    // The item panel open too, so its close button is measured with the rest.
    auto* wood = Merge::MergeSlotManager::GetMergeSlot(32);
    ASSERT_TRUE(wood);
    Tap(ScreenRectOf(wood->GetGameObject()).Center());
    auto* panel = engine::GameObject::Find("Item Info")->GetTransform().Find("Info Panel");
    ASSERT_TRUE(panel && panel->Owner().ActiveInHierarchy()) << "the tap opened the item panel";

    ExpectButtonsInsideAndReachable({"Boost Button", "Close", "Daily Button"});

    // A slot under the open panel would be covered; the panel sits below the board.
    auto panelArea = ScreenRectOf(panel->Owner());
    EXPECT_TRUE(Inside(panelArea, Window()));
    int slots = 0;
    for (auto* slot : AllOf<Merge::MergeSlot>()) {
        auto& object = slot->GetGameObject();
        if (!object.ActiveInHierarchy() || !object.GetComponent<engine::RectTransform>()) continue;
        ++slots;
        auto area = ScreenRectOf(object);
        ASSERT_TRUE(Inside(area, Window())) << "slot " << slot->SlotId();
        EXPECT_FALSE(area.Overlaps(panelArea)) << "slot " << slot->SlotId();
        for (auto point : Probes(area)) {
            engine::GameObject* receiver = ClickReceiver(point);
            auto* item = receiver ? receiver->GetComponent<Merge::MergeItem>() : nullptr;
            bool reaches = receiver == &object || (item && item->Slot() == slot);
            EXPECT_TRUE(reaches) << "slot " << slot->SlotId() << " is covered by " << Where(point);
        }
    }
    EXPECT_EQ(slots, 63);

    // The 3D preview stays within its panel.
    auto* preview = panel->Find("Preview");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(Inside(ScreenRectOf(preview->Owner()), panelArea));
}

TEST_P(BoardLayoutTest, TheDailyRewardPanelOpensFromItsButtonInsideTheWindowAndClosesWithEscape) {
    auto* button = engine::GameObject::Find("Daily Button");
    ASSERT_TRUE(button);
    Tap(ScreenRectOf(*button).Center());
    auto* panel = engine::GameObject::Find("Daily Panel");
    ASSERT_TRUE(panel) << "the tap opened the daily reward panel";
    EXPECT_TRUE(Inside(ScreenRectOf(*panel), Window()));
    // The claim button waits for tomorrow: it refuses presses, but it is on screen where a click reaches it.
    ExpectButtonsInsideAndReachable({"Boost Button", "Close", "Claim Button", "Daily Button"});

    engine::InputFeed::PressKey(engine::KeyCode::Escape);
    Step();
    engine::InputFeed::ReleaseKey(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(engine::GameObject::Find("Daily Panel"), nullptr) << "Escape closed it";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BoardLayoutTest,
    testing::Values(WindowShape{"Phone", 540, 960}, WindowShape{"NarrowPortrait", 400, 960},
                    WindowShape{"ShortPortrait", 540, 700}, WindowShape{"Landscape", 1280, 720},
                    WindowShape{"Maximised", 1280, 1005}, WindowShape{"Square", 800, 800},
                    WindowShape{"Tiny", 200, 150}, WindowShape{"Huge", 3840, 2160},
                    WindowShape{"UltraWide", 2560, 600}),
    [](const testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.name); });

}  // namespace
