/*
 * Checks how presses, clicks, drags and hover travel from raw input to objects. The fixture puts
 * an event system and an overlay canvas on the screen; tests add elements with At and Element and
 * attach a PointerRecorder where they want to see events. Recorders of a test write into one
 * shared log, so the order of events across objects can be compared as a list of strings. Input is
 * queued on InputFeed and takes effect in Frame. The last test compares the kept target lists and
 * UI hits with a plain walk of the object trees.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::InputFeed;
using engine::PointerEventData;
using ui_test::Layout;

// Writes every pointer event it receives as "event:object", and the positions of the drags.
class PointerRecorder : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    // Not owned: points at the fixture's log, which Record sets. While it is null, events still
    // update the fields below.
    std::vector<std::string>* log = nullptr;
    std::vector<glm::vec2> dragPositions;
    // A copy of the data of the latest event, so a test can read it after the gesture has ended.
    PointerEventData last;

    void OnPointerDown(PointerEventData& data) override { Note("down", data); }
    void OnPointerUp(PointerEventData& data) override { Note("up", data); }
    void OnPointerClick(PointerEventData& data) override { Note("click", data); }
    void OnPointerEnter(PointerEventData& data) override { Note("enter", data); }
    void OnPointerExit(PointerEventData& data) override { Note("exit", data); }
    void OnBeginDrag(PointerEventData& data) override { Note("begin", data); }
    // The log holds names only, so positions are kept in a list of their own, one entry for each
    // drag event.
    void OnDrag(PointerEventData& data) override {
        dragPositions.push_back(data.position);
        Note("drag", data);
    }
    void OnEndDrag(PointerEventData& data) override { Note("end", data); }

private:
    // Entries name the object the recorder sits on, so objects compared within a test need
    // different names.
    void Note(const std::string& event, PointerEventData& data) {
        last = data;
        if (log) log->push_back(event + ":" + GetGameObject().Name());
    }
};

// Drives one pointer, a finger or the mouse, the way a backend would.
struct Pointer {
    // True drives the finger with id 0, false the mouse with button 0.
    bool touch = true;

    // The mouse press carries no position of its own, so the mouse has to be moved there first.
    void Down(const glm::vec2& at) const {
        if (touch) {
            InputFeed::BeginTouch(0, at);
        } else {
            InputFeed::SetMouse(at);
            InputFeed::PressMouseButton(0);
        }
    }
    void Move(const glm::vec2& to) const {
        if (touch) {
            InputFeed::MoveTouch(0, to);
        } else {
            InputFeed::SetMouse(to);
        }
    }
    // Neither branch passes a position: the release happens where the pointer was last put.
    void Up() const {
        if (touch) {
            InputFeed::EndTouch(0);
        } else {
            InputFeed::ReleaseMouseButton(0);
        }
    }
};

// The 200 x 100 pixel screen with an overlay canvas and an event system. Elements are placed by
// their centre in pixels from the screen's bottom-left corner.
class PointerEventTest : public ui_test::UiTest {
protected:
    // A fixed threshold of 10 pixels keeps the drag distances in the tests independent of the
    // screen's density.
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>()->dragThreshold = 10.0f;
        canvas = &ui_test::AddCanvas("Canvas");
    }

    // Applies the queued input and runs a frame.
    void Frame() {
        InputFeed::NextFrame();
        Frames(1);
    }

    // Both anchors sit in the parent's bottom-left corner, so centre counts from there. Directly
    // under the canvas that means screen pixels. In a 40 x 40 parent centred at (50, 50), a child
    // at (20, 20) is also centred at (50, 50).
    static Layout At(const glm::vec2& centre, const glm::vec2& size = {40.0f, 40.0f}) {
        Layout layout;
        layout.anchorMin = layout.anchorMax = {0.0f, 0.0f};
        layout.sizeDelta = size;
        layout.anchoredPosition = centre;
        return layout;
    }

    engine::Image& Element(engine::GameObject& parent, const std::string& name, const Layout& layout) {
        return ui_test::AddImage(parent, name, layout, engine::Color::White);
    }

    // The object owns the recorder; the reference is good for as long as the component lives.
    PointerRecorder& Record(engine::GameObject& object) {
        auto* recorder = object.AddComponent<PointerRecorder>();
        recorder->log = &log;
        return *recorder;
    }

    // Only the events of the kinds named, in order.
    std::vector<std::string> Only(const std::vector<std::string>& kinds) const {
        std::vector<std::string> kept;
        // The outer loop runs over the log, so entries keep the order in which they arrived,
        // whatever the order of kinds. The search is bound to position 0 and includes the colon,
        // so a kind has to match the whole event name and cannot match inside an object's name.
        for (const auto& entry : log)
            for (const auto& kind : kinds)
                if (entry.rfind(kind + ":", 0) == 0) kept.push_back(entry);
        return kept;
    }

    engine::Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

TEST_F(PointerEventTest, ButtonClicksByTouchAndByMouse) {
    auto& image = Element(canvas->GetGameObject(), "Button", At({50.0f, 50.0f}));
    auto* button = image.GetGameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->onClickEvent.AddListener([&] { ++clicks; });
    Frame();
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        // The listener stays attached for both passes, so the count has to start again.
        clicks = 0;
        Pointer pointer{touch};
        pointer.Down({55.0f, 45.0f});
        Frame();
        EXPECT_TRUE(button->IsPressed());
        // The press alone must not click; the click comes with the release.
        EXPECT_EQ(clicks, 0);
        pointer.Up();
        Frame();
        EXPECT_FALSE(button->IsPressed());
        EXPECT_EQ(clicks, 1);
    }
}

// The button covers x 30 to 70. The first case lets go at 150, off the button. In the second, 65
// is still on it but 15 pixels from the press, past the threshold of 10. Coming back to the exact
// press point does not bring the click back.
TEST_F(PointerEventTest, NoClickWhenReleasedElsewhereOrAfterADrag) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> moves;
    };
    const std::vector<Case> cases = {
        {"released off the button", {{150.0f, 50.0f}}},
        {"dragged off and back", {{65.0f, 50.0f}, {50.0f, 50.0f}}},
    };
    auto& image = Element(canvas->GetGameObject(), "Button", At({50.0f, 50.0f}));
    auto* button = image.GetGameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->onClickEvent.AddListener([&] { ++clicks; });
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputFeed::BeginTouch(0, {50.0f, 50.0f});
        Frame();
        for (const auto& move : c.moves) {
            InputFeed::MoveTouch(0, move);
            Frame();
        }
        InputFeed::EndTouch(0);
        Frame();
        // The count is not reset between cases, so a click in an earlier case would show here as
        // well.
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(button->IsPressed());
    }
}

// Follows one drag from start to end. It begins once the pointer is more than the threshold away
// from the press, and from then on the pressed object gets the events, even with the pointer off
// it.
TEST_F(PointerEventTest, DragBeginsPastTheThresholdAndStaysWithThePressedObject) {
    auto& image = Element(canvas->GetGameObject(), "Handle", At({50.0f, 50.0f}));
    auto& recorder = Record(image.GetGameObject());
    Frame();

    // An id other than 0, to show below that the event data carries the touch's own id.
    InputFeed::BeginTouch(3, {50.0f, 50.0f});
    Frame();
    InputFeed::MoveTouch(3, {56.0f, 50.0f});  // 6 pixels: still a press
    Frame();
    EXPECT_EQ(Only({"begin", "drag"}), Strings{});
    InputFeed::MoveTouch(3, {120.0f, 60.0f});  // past the threshold and off the element
    Frame();
    InputFeed::MoveTouch(3, {180.0f, 90.0f});
    Frame();
    InputFeed::EndTouch(3);
    Frame();

    // The frame that passes the threshold sends both begin and the first drag, so two moves give
    // two drags. The up comes before the end, and there is no click.
    EXPECT_EQ(
        Only({"down", "begin", "drag", "up", "click", "end"}),
        (Strings{"down:Handle", "begin:Handle", "drag:Handle", "drag:Handle", "up:Handle", "end:Handle"}));
    // The 6 pixel move is absent: movement below the threshold is not delivered later as a drag.
    EXPECT_EQ(recorder.dragPositions, (std::vector<glm::vec2>{{120.0f, 60.0f}, {180.0f, 90.0f}}));
    EXPECT_EQ(recorder.last.pointerId, 3);
    // The last event is the end of the drag, and it still knows where the press began.
    EXPECT_EQ(recorder.last.pressPosition, glm::vec2(50.0f, 50.0f));
}

TEST_F(PointerEventTest, TwoFingersPressAndClickTheirOwnButtons) {
    std::vector<int> clicks(2, 0);
    std::vector<engine::Button*> buttons;
    for (int i = 0; i < 2; ++i) {
        auto& image =
            Element(canvas->GetGameObject(), "Button" + std::to_string(i), At({50.0f + 100.0f * i, 50.0f}));
        buttons.push_back(image.GetGameObject().AddComponent<engine::Button>());
        // i is captured by value because it changes with the loop, and clicks by reference so the
        // listener counts in the test's own vector.
        buttons.back()->onClickEvent.AddListener([&clicks, i] { ++clicks[i]; });
    }
    Frame();

    // Both touches begin in the same frame, one on each button, with centres 100 pixels apart.
    InputFeed::BeginTouch(0, {50.0f, 50.0f});
    InputFeed::BeginTouch(1, {150.0f, 50.0f});
    Frame();
    EXPECT_TRUE(buttons[0]->IsPressed() && buttons[1]->IsPressed());
    InputFeed::EndTouch(1);
    Frame();
    EXPECT_EQ(clicks, (std::vector<int>{0, 1}));
    // Lifting finger 1 must not end the press that finger 0 holds.
    EXPECT_TRUE(buttons[0]->IsPressed());
    InputFeed::EndTouch(0);
    Frame();
    EXPECT_EQ(clicks, (std::vector<int>{1, 1}));
}

// A setting of 0 means the threshold is worked out from the screen's density; any other setting
// tried here is used as it is.
TEST_F(PointerEventTest, TheDragThresholdIsSetOrFollowsTheScreenDensity) {
    struct Case {
        float setting;
        float dpi;
        float pixels;
    };
    auto* system = engine::EventSystem::Current();
    ASSERT_NE(system, nullptr);
    // With no setting, a density of 0 gives 10 pixels and 400 gives 20. A setting of 5 stays 5
    // even at 400.
    for (const auto& c : {Case{0.0f, 0.0f, 10.0f}, Case{0.0f, 400.0f, 20.0f}, Case{5.0f, 400.0f, 5.0f}}) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << ", dpi " << c.dpi);
        system->dragThreshold = c.setting;
        engine::Screen::SetDpi(c.dpi);
        EXPECT_EQ(system->DragThresholdPixels(), c.pixels);
    }
}

TEST_F(PointerEventTest, DraggingAPanelReleasesTheButtonPressedOnIt) {
    // The panel fills the screen, so positions inside it are the same as screen positions.
    auto& panel = Element(canvas->GetGameObject(), "Panel", At({100.0f, 50.0f}, {200.0f, 100.0f}));
    Record(panel.GetGameObject());
    auto& image = Element(panel.GetGameObject(), "Button", At({100.0f, 50.0f}));
    auto* button = image.GetGameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->onClickEvent.AddListener([&] { ++clicks; });
    Frame();

    InputFeed::BeginTouch(0, {100.0f, 50.0f});
    Frame();
    EXPECT_TRUE(button->IsPressed());
    // (4, 15) is about 15.5 pixels from the press, past the threshold, but still inside the
    // button, which covers x 80 to 120 and y 30 to 70. The button lets go because the panel's drag
    // has begun, not because the pointer left.
    InputFeed::MoveTouch(0, {104.0f, 65.0f});
    Frame();
    EXPECT_FALSE(button->IsPressed());
    // Lets go at the exact press point, where a plain tap would have clicked.
    InputFeed::EndTouch(0, {100.0f, 50.0f});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Only({"begin", "end"}), (Strings{"begin:Panel", "end:Panel"}));
}

// Two questions at once: which element is hit, and who then receives the event. The hit goes to
// what is drawn last, and from there the press climbs through the parents to the first object that
// handles it.
TEST_F(PointerEventTest, TheTopmostElementTakesThePressAndItBubblesToTheNearestReceiver) {
    auto& root = canvas->GetGameObject();
    auto& back = Element(root, "Back", At({50.0f, 50.0f}));
    Record(back.GetGameObject());
    auto& group = ui_test::AddElement(root, "Group", At({50.0f, 50.0f}));
    Record(group.GetGameObject());
    Element(group.GetGameObject(), "Front", At({20.0f, 20.0f}));  // drawn after Back, no receiver itself
    // A canvas sorted higher covers the right half of the screen.
    auto& upper = ui_test::AddCanvas("Upper");
    upper.sortingOrder = 1;
    auto& cover = Element(upper.GetGameObject(), "Cover", At({150.0f, 50.0f}, {100.0f, 100.0f}));
    Record(cover.GetGameObject());
    // Under is created after Cover and covers part of the same area, but its canvas is sorted
    // lower, so creation order must not matter here.
    auto& under = Element(root, "Under", At({150.0f, 50.0f}));
    Record(under.GetGameObject());
    Frame();

    for (glm::vec2 at : {glm::vec2(50.0f, 50.0f), glm::vec2(150.0f, 50.0f)}) {
        InputFeed::BeginTouch(0, at);
        Frame();
        InputFeed::EndTouch(0);
        Frame();
    }
    // Front hides Back, and the press on it climbs to its parent Group. Back is only a sibling of
    // Group, so it hears nothing.
    EXPECT_EQ(Only({"down"}), (Strings{"down:Group", "down:Cover"}));
}

TEST_F(PointerEventTest, ThePointerPassesThroughWhatIsNotATarget) {
    struct Case {
        const char* name;
        // Receives the front image before the frame that precedes the press.
        void (*configure)(engine::Image& front);
    };
    const std::vector<Case> cases = {
        {"group lets the pointer through",
         [](engine::Image& front) {
             front.GetGameObject().AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
         }},
        {"raycast target off", [](engine::Image& front) { front.raycastTarget = false; }},
        {"inactive", [](engine::Image& front) { front.GetGameObject().SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new pair of elements, because configure changes the front one for good.
        auto& holder =
            ui_test::AddElement(canvas->GetGameObject(), "Holder", At({100.0f, 50.0f}, {200.0f, 100.0f}));
        auto& back = Element(holder.GetGameObject(), "Back", At({50.0f, 50.0f}));
        Record(back.GetGameObject());
        auto& front = Element(holder.GetGameObject(), "Front", At({50.0f, 50.0f}));
        Record(front.GetGameObject());
        c.configure(front);
        Frame();
        // The log belongs to the fixture, so without this the entries of the previous case would
        // be compared as well.
        log.clear();
        InputFeed::BeginTouch(0, {50.0f, 50.0f});
        Frame();
        InputFeed::EndTouch(0);
        Frame();
        EXPECT_EQ(Only({"down"}), Strings{"down:Back"});
        engine::Destroy(&holder.GetGameObject());
        // Destruction takes effect at the end of a frame. Without this one, the old elements would
        // still be there when the next case builds its own.
        Frame();
    }
}

TEST_F(PointerEventTest, HoverEntersAndExitsOnlyWhatItCrosses) {
    // Row has no graphic, so it cannot be hit itself; it hears of the pointer through A and B.
    auto& row = ui_test::AddElement(canvas->GetGameObject(), "Row", At({100.0f, 50.0f}, {200.0f, 40.0f}));
    Record(row.GetGameObject());
    Record(Element(row.GetGameObject(), "A", At({40.0f, 20.0f})).GetGameObject());
    Record(Element(row.GetGameObject(), "B", At({160.0f, 20.0f})).GetGameObject());
    Frame();

    // The first two points are the centres of A and B on the screen; the third lies above both,
    // off the row.
    for (glm::vec2 at : {glm::vec2(40.0f, 50.0f), glm::vec2(160.0f, 50.0f), glm::vec2(100.0f, 95.0f)}) {
        InputFeed::SetMouse(at);
        Frame();
    }
    // Going from A to B leaves A but not Row, since Row is a parent of both. On the way in the
    // child hears first, then its parent, and on the way out too. The whole log is compared, so
    // any extra event would fail the test.
    EXPECT_EQ(log, (Strings{"enter:A", "enter:Row", "exit:A", "enter:B", "exit:B", "exit:Row"}));
}

TEST_F(PointerEventTest, ACollidersObjectIsFoundThroughTheCameraBehindTheUi) {
    auto* cameraObject = engine::GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* box = engine::GameObject::Create("Box");
    box->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    box->AddComponent<engine::BoxCollider>();
    Record(*box);
    // Covers x 0 to 50, clear of the box in the middle of the screen.
    auto& cover = Element(canvas->GetGameObject(), "Cover", At({25.0f, 50.0f}, {50.0f, 100.0f}));
    Record(cover.GetGameObject());
    Frame();

    // The middle of the screen meets the box, the second point meets nothing and must add no
    // entry, and the third lands on Cover.
    for (glm::vec2 at : {glm::vec2(100.0f, 50.0f), glm::vec2(190.0f, 90.0f), glm::vec2(25.0f, 50.0f)}) {
        InputFeed::BeginTouch(0, at);
        Frame();
        // Looked up while the finger is still down, so that the pointer's data can be asked for by
        // its touch id.
        if (at == glm::vec2(100.0f, 50.0f)) {
            const PointerEventData* data = engine::EventSystem::Current()->GetPointer(0);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->pressHit.camera.Get(), camera);
            EXPECT_FALSE(data->pressHit.isUi);
            // The box's centre is at z = 5 and the ray meets its near face half a unit earlier.
            EXPECT_NEAR(data->pressHit.worldPosition.z, 4.5f, 1e-3f);
        }
        InputFeed::EndTouch(0);
        Frame();
    }
    EXPECT_EQ(Only({"down", "click"}), (Strings{"down:Box", "click:Box", "down:Cover", "click:Cover"}));
}

// A pressable that shrinks while held listens beside the button: it must hear the release and the
// pointer leaving even when the button refuses the press.
TEST_F(PointerEventTest, UpAndExitReachTheButtonsNeighboursAlsoWhenItIsNotInteractable) {
    auto& image = Element(canvas->GetGameObject(), "Button", At({50.0f, 50.0f}));
    auto* button = image.GetGameObject().AddComponent<engine::Button>();
    Record(image.GetGameObject());
    int clicks = 0;
    button->onClickEvent.AddListener([&] { ++clicks; });
    for (bool interactable : {true, false}) {
        SCOPED_TRACE(interactable ? "interactable" : "not interactable");
        button->SetInteractable(interactable);
        // The pass before ended with the mouse at (150, 50), off the button, so moving back gives
        // a new enter and both passes must produce the same list.
        log.clear();
        clicks = 0;
        Pointer mouse{false};
        mouse.Move({50.0f, 50.0f});
        Frame();
        mouse.Down({50.0f, 50.0f});
        Frame();
        EXPECT_EQ(button->IsPressed(), interactable);
        mouse.Up();
        Frame();
        EXPECT_EQ(clicks, interactable ? 1 : 0);
        // Held, then dragged off: the exit comes as the pointer leaves, the up at the release.
        mouse.Down({50.0f, 50.0f});
        Frame();
        mouse.Move({150.0f, 50.0f});
        Frame();
        // Leaving the button ends the pressed state while the mouse button is still down.
        EXPECT_FALSE(button->IsPressed());
        mouse.Up();
        Frame();
        // The recorder also handles drags, and the long move starts one, so begin, drag and end
        // are filtered out here. The list is the same whether or not the button can be used.
        EXPECT_EQ(Only({"enter", "down", "up", "click", "exit"}),
                  (Strings{"enter:Button", "down:Button", "up:Button", "click:Button", "down:Button",
                           "exit:Button", "up:Button"}));
        // The second press ended off the button, so the count stays where the first click left it.
        EXPECT_EQ(clicks, interactable ? 1 : 0);
    }
}

// The hit test keeps each canvas's targets between changes; a full walk of the trees at every hit
// is the reference it must agree with, target list and topmost hit alike, after each change.
namespace reference {
// Collects targets depth first: an object's own graphics, then its children in sibling order. That
// is the drawing order, so a later entry lies over an earlier one. An inactive object ends the
// walk for its whole branch.
void Walk(engine::GameObject& object, bool isRoot, std::vector<engine::Graphic*>& targets) {
    if (!object.ActiveInHierarchy()) return;
    // A disabled nested canvas takes everything below it out of the list. The canvas the walk
    // started from is not asked.
    if (auto* nested = object.GetComponent<engine::Canvas>(); !isRoot && nested && !nested->Enabled()) return;
    for (engine::Graphic* graphic : object.GetComponents<engine::Graphic>())
        if (graphic->Enabled() && graphic->raycastTarget) targets.push_back(graphic);
    for (engine::Transform* child : object.GetTransform().Children()) Walk(child->Owner(), false, targets);
}

// The pointers are plain ones, good until an object or graphic in the list is destroyed, so the
// list is built anew for each question.
std::vector<engine::Graphic*> Targets(engine::Canvas& canvas) {
    std::vector<engine::Graphic*> targets;
    Walk(canvas.GetGameObject(), true, targets);
    return targets;
}

// Overlay canvases only: the topmost canvas first, the last drawn target first inside it.
engine::GameObject* Hit(const glm::vec2& screen) {
    // Canvases come lowest first, so both this list and each target list are read backwards to
    // meet the topmost first.
    auto order = engine::Engine::Current().Ui().ScreenCanvasesInDrawOrder();
    for (auto canvas = order.rbegin(); canvas != order.rend(); ++canvas) {
        auto targets = Targets(**canvas);
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
            engine::GameObject& object = (*it)->GetGameObject();
            // Groups are asked here and not in Walk: a target in a group that lets the pointer
            // through stays in the list, but the search goes on to what lies behind it.
            if (engine::RectTransformUtility::RectangleContainsScreenPoint((*it)->GetRectTransform(),
                                                                           screen) &&
                engine::CanvasGroup::GroupBlocksRaycasts(object))
                return &object;
        }
    }
    return nullptr;
}
}  // namespace reference

// Builds trees where order decides the hit, then changes them step by step. After each step the
// kept lists and the hit at a grid of points must agree with the reference.
TEST_F(PointerEventTest, KeptTargetsAgreeWithAFullWalkThroughEveryChangeToTheTrees) {
    auto& root = canvas->GetGameObject();
    auto& row = ui_test::AddElement(root, "Row", At({100.0f, 50.0f}, {200.0f, 100.0f}));
    auto& back = Element(row.GetGameObject(), "Back", At({100.0f, 50.0f}, {160.0f, 80.0f}));
    // Left covers x 30 to 90, Middle 70 to 130 and Right 110 to 170. In the strips 70 to 90 and
    // 110 to 130 two of them overlap, so a wrong sibling order shows up as a wrong hit.
    auto& left = Element(row.GetGameObject(), "Left", At({60.0f, 50.0f}, {60.0f, 60.0f}));
    auto& middle = Element(row.GetGameObject(), "Middle", At({100.0f, 50.0f}, {60.0f, 60.0f}));
    auto& right = Element(row.GetGameObject(), "Right", At({140.0f, 50.0f}, {60.0f, 60.0f}));
    auto& inner = Element(root, "Inner", At({30.0f, 30.0f}, {40.0f, 40.0f}));
    // A canvas inside a canvas: its graphics belong to the root canvas's list as long as it is
    // enabled.
    auto* innerCanvas = inner.GetGameObject().AddComponent<engine::Canvas>();
    Element(inner.GetGameObject(), "InnerDot", At({20.0f, 20.0f}, {20.0f, 20.0f}));
    auto& grouped = Element(root, "Grouped", At({170.0f, 70.0f}, {40.0f, 40.0f}));
    auto* group = grouped.GetGameObject().AddComponent<engine::CanvasGroup>();
    Element(grouped.GetGameObject(), "GroupedDot", At({20.0f, 20.0f}, {20.0f, 20.0f}));
    // Starts without a graphic; one is added to it late in the list of changes.
    auto& plain = ui_test::AddElement(root, "Plain", At({100.0f, 20.0f}, {40.0f, 20.0f}));
    auto& upper = ui_test::AddCanvas("Upper");
    upper.sortingOrder = 1;
    Element(upper.GetGameObject(), "Cover", At({180.0f, 20.0f}, {40.0f, 40.0f}));
    Frame();

    auto transformOf = [](engine::Image& image) -> engine::Transform& { return image.GetTransform(); };
    struct Change {
        const char* name;
        // A std::function because the changes capture the elements by reference; they must not be
        // run after this test's locals are gone.
        std::function<void()> apply;
    };
    // The changes add up, so their order matters: an element must not be used once it is
    // destroyed, and moving Left back needs the move before it. Destroying left removes only the
    // image component, while destroying Right removes the object.
    const std::vector<Change> changes = {
        {"as built", [] {}},
        {"deactivated", [&] { middle.GetGameObject().SetActive(false); }},
        {"reactivated", [&] { middle.GetGameObject().SetActive(true); }},
        {"moved to the upper canvas", [&] { transformOf(left).SetParent(&upper.GetTransform()); }},
        {"moved back, last", [&] { transformOf(left).SetParent(&row.GetTransform()); }},
        {"sent to the back", [&] { transformOf(right).SetAsFirstSibling(); }},
        {"raised over its siblings", [&] { transformOf(back).SetAsLastSibling(); }},
        {"raycast target off", [&] { back.raycastTarget = false; }},
        {"graphic disabled", [&] { middle.SetEnabled(false); }},
        {"nested canvas off", [&] { innerCanvas->SetEnabled(false); }},
        {"nested canvas on", [&] { innerCanvas->SetEnabled(true); }},
        {"group lets the pointer through", [&] { group->blocksRaycasts = false; }},
        {"object destroyed", [&] { engine::Destroy(&right.GetGameObject()); }},
        {"graphic destroyed", [&] { engine::Destroy(&left); }},
        {"object added", [&] { Element(row.GetGameObject(), "Added", At({100.0f, 50.0f}, {20.0f, 80.0f})); }},
        {"graphic added", [&] { plain.GetGameObject().AddComponent<engine::Image>(); }},
        {"upper canvas deactivated", [&] { upper.GetGameObject().SetActive(false); }},
    };
    auto compare = [](const char* when) {
        SCOPED_TRACE(when);
        for (engine::Canvas* each : engine::Engine::Current().Ui().RootCanvases()) {
            std::vector<engine::Graphic*> kept;
            // The kept list holds what is drawn, including graphics that are no raycast targets,
            // so these are filtered out before comparing. An entry whose graphic is gone gives
            // null from Get and is skipped.
            for (const auto& graphic : each->GraphicsInDrawOrder())
                if (graphic.Get() && graphic->raycastTarget) kept.push_back(graphic.Get());
            // Compares pointers in order, so a right set of targets in a wrong order fails too.
            EXPECT_EQ(kept, reference::Targets(*each)) << each->GetGameObject().Name();
        }
        Strings differences;  // "x,y: found instead of expected"
        auto name = [](engine::GameObject* object) {
            return object ? object->Name() : std::string("nothing");
        };
        // Samples the centres of 10 pixel squares: x 5 to 195 and y 5 to 95, 20 times 10 points.
        for (float x = 5.0f; x < 200.0f; x += 10.0f)
            for (float y = 5.0f; y < 100.0f; y += 10.0f) {
                engine::GameObject* expected = reference::Hit({x, y});
                engine::GameObject* hit = engine::EventSystem::RaycastUi({x, y}).gameObject.Get();
                // Differences are collected rather than checked point by point, so a failure shows
                // the whole affected area in one message.
                if (hit != expected)
                    differences.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)) + ": " +
                                          name(hit) + " instead of " + name(expected));
            }
        EXPECT_EQ(differences, Strings{});
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // The first comparison runs before any frame, so a kept list that is refreshed only during
        // a frame would be caught. A destroyed element may still count at that moment; both sides
        // must then treat it alike.
        change.apply();
        compare("at once");
        Frame();  // destruction takes effect at the end of the frame
        compare("after the frame");
    }
}

}  // namespace
