/*
 * Lets a gamepad or keyboard work the UI by keeping one focused object and turning confirm into a
 * fed left mouse press at its centre, so clicks and drags take the ordinary pointer path. Each
 * update first settles whether the mouse or the pad has the say, then rebuilds the list of targets
 * a click would reach, and then handles a running hold, closing, Tab, steps and confirm in that
 * order. Focus is stored as an object and looked up again in that list, which the frame drawing
 * also reads. A hold spans several updates and must end with a matching button release.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace focus {

// Picks the target with the lowest score in the half-plane ahead; sideways distance counts double.
// One 100 ahead and 60 aside scores 220 and loses to one 200 straight ahead. On a tie the earlier
// target wins, and with nothing ahead the answer is `from`, so focus stays put.
int Neighbour(const std::vector<Rect>& targets, int from, const glm::vec2& direction) {
    if (targets.empty()) return -1;
    const int count = static_cast<int>(targets.size());
    // With no valid start, the target closest to the average of all centres is taken, which gives
    // a first push a central place to begin.
    if (from < 0 || from >= count) {
        glm::vec2 middle(0.0f);
        for (const Rect& target : targets) middle += target.Center();
        middle /= static_cast<float>(count);
        int best = 0;
        for (int i = 1; i < count; ++i)
            if (glm::length(targets[i].Center() - middle) < glm::length(targets[best].Center() - middle))
                best = i;
        return best;
    }
    // Also keeps normalize away from a zero vector, whose length it would divide by.
    if (glm::length(direction) <= 0.0f) return from;
    const glm::vec2 ahead = glm::normalize(direction);
    const glm::vec2 aside(-ahead.y, ahead.x);
    const glm::vec2 origin = targets[from].Center();
    int best = from;
    float bestScore = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        if (i == from) continue;
        const glm::vec2 offset = targets[i].Center() - origin;
        const float along = glm::dot(offset, ahead);
        // Half a pixel ahead at least, so a target level with this one is not "above" it.
        if (along <= 0.5f) continue;
        const float score = along + 2.0f * std::abs(glm::dot(offset, aside));
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

// Reading order: rows from larger y to smaller, left to right within a row, wrapping at both ends.
// Returns an index into `targets`, or -1 when there are none.
int InOrder(const std::vector<Rect>& targets, int from, bool forward) {
    if (targets.empty()) return -1;
    std::vector<int> order(targets.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    auto sameRow = [&](const Rect& a, const Rect& b) {
        // Centres may differ by up to half the smaller height and still share a row: heights 40
        // and 60 allow 20 pixels.
        return std::abs(a.Center().y - b.Center().y) <= 0.5f * std::min(a.height, b.height);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Rect &ra = targets[a], &rb = targets[b];
        if (!sameRow(ra, rb)) return ra.Center().y > rb.Center().y;
        return ra.Center().x < rb.Center().x;
    });
    const int count = static_cast<int>(order.size());
    auto at = std::find(order.begin(), order.end(), from);
    // Nothing focused yet: going forward starts at the first target, going backward at the last.
    if (at == order.end()) return forward ? order.front() : order.back();
    int place = static_cast<int>(at - order.begin());
    // Adding count - 1 steps back without going negative: with 5 targets, place 0 becomes 4.
    place = (place + (forward ? 1 : count - 1)) % count;
    return order[place];
}

}  // namespace focus

namespace {
constexpr int kFrameSortingOrder = 30000;  // over every canvas the game sorts

// The ancestor counts as within itself; a null object is within nothing.
bool Within(const GameObject* object, const GameObject& ancestor) {
    for (const Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent())
        if (&at->Owner() == &ancestor) return true;
    return false;
}

// Walks parents before children. An inactive object cuts off its whole subtree, and so does the
// navigator's own object, which keeps the focus frame built beneath it out of the search.
void Visit(const FocusNavigator& self, GameObject& object, const std::function<void(GameObject&)>& take) {
    if (!object.ActiveInHierarchy() || &object == &self.GetGameObject()) return;
    take(object);
    for (Transform* child : object.GetTransform().Children()) Visit(self, child->Owner(), take);
}

// Either Enter key counts, so a hold begun with one lasts while the other is still down.
bool EnterKey() {
    return Input::GetKey(KeyCode::Return) || Input::GetKey(KeyCode::KeypadEnter);
}

bool EnterKeyDown() {
    return Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
}

bool Shift() {
    return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
}
}  // namespace

// Builds the frame as children of this object: an overlay canvas with one element stretched over
// it. The element ignores raycasts, since otherwise it would lie on top of every target and take
// the hits that Gather and the fed clicks rely on.
void FocusNavigator::OnCreate() {
    GameObject* canvasObject = GameObject::Create("Focus Frame", &GetTransform());
    RectTransform::Of(*canvasObject);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kFrameSortingOrder;
    GameObject* frameObject = GameObject::Create("Frame", &canvasObject->GetTransform());
    RectTransform::Of(*frameObject).SetAnchorsAndOffsets({0.0f, 0.0f}, {1.0f, 1.0f});
    auto* drawn = frameObject->AddComponent<FocusFrame>();
    drawn->navigator = this;
    drawn->raycastTarget = false;
    frame = drawn;
}

// Focusing an object also brings the frame up; passing null drops the focus but leaves the
// navigating state as it was.
void FocusNavigator::Focus(GameObject* object) {
    focused = object;
    if (object) navigating = true;
}

bool FocusNavigator::FrameShown() const {
    return navigating && FocusedIndex() >= 0;
}

// The target's rectangle grown by frameWidth on each side, in screen pixels: 100 by 40 with a
// width of 4 gives 108 by 48. Empty when the focus is not among the current targets.
Rect FocusNavigator::FrameRect() const {
    int index = FocusedIndex();
    if (index < 0) return {};
    const Rect& at = targets[static_cast<std::size_t>(index)].screen;
    return {at.x - frameWidth, at.y - frameWidth, at.width + 2.0f * frameWidth,
            at.height + 2.0f * frameWidth};
}

// -1 also covers an object that is still focused but was not gathered this time, for example
// because something now covers it. The focus itself is kept, so the frame returns once the object
// can be reached again.
int FocusNavigator::FocusedIndex() const {
    GameObject* object = focused.Get();
    if (!object) return -1;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].object.Get() == object) return static_cast<int>(i);
    return -1;
}

bool FocusNavigator::IsTarget(GameObject& object) const {
    if (auto* button = object.GetComponent<Button>(); button && button->IsInteractable()) return true;
    auto* field = object.GetComponent<InputField>();
    return field && field->interactable && field->IsActiveAndEnabled();
}

// A hit often lands on a child such as a button's label, so the click receiver is searched upward
// from it. A nearer click handler in between, or another element on top, makes the object
// unreachable.
bool FocusNavigator::Reaches(GameObject& object, GameObject* under) const {
    return under && EventSystem::FindReceiver<IPointerClickHandler>(under) == &object;
}

// Arrows and the stick steer the focus only while a panel is open; otherwise they are left to the
// game. The d-pad is not bound by this.
bool FocusNavigator::DirectionsMoveFocus() const {
    return UiPanel::Topmost() != nullptr;
}

// Keeps only objects that a press at their centre would really click, because confirm presses
// exactly there. The hit test comes last, after the checks that can rule a candidate out without
// it.
void FocusNavigator::Gather(std::vector<FocusTarget>& out) const {
    const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    auto take = [&](GameObject& object) {
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect || !IsTarget(object)) return;
        Rect area = RectTransformUtility::ScreenRect(*rect);
        // The centre decides, not the overlap: on a 1920 wide screen a button from x 1900 to 2000
        // is left out, since its centre is at 1950.
        if (area.width <= 0.0f || area.height <= 0.0f || !screen.Contains(area.Center())) return;
        if (CanvasGroup::GroupAlpha(object) <= 0.0f) return;
        PointerHit hit = EventSystem::RaycastUi(area.Center());
        if (!Reaches(object, hit.gameObject.Get())) return;
        out.push_back({&object, area});
    };
    for (Canvas* canvas : Engine::Current().Ui().ScreenCanvasesInDrawOrder()) {
        Camera* camera = canvas->RenderCamera();
        // A canvas whose camera is off or draws into a texture is not on the screen itself, so its
        // rectangles would not match screen positions.
        if (camera && (!camera->IsActiveAndEnabled() || camera->targetTexture)) continue;
        Visit(*this, canvas->GetGameObject(), take);
    }
}

// Sums the held inputs, so opposite ones cancel, and reduces the result to one of four unit
// directions or zero. Those exact values are what lets DirectionActs compare directions with ==.
glm::vec2 FocusNavigator::PushedDirection(bool directionsMove, bool withStick) const {
    glm::vec2 pushed(0.0f);
    if (Input::GetGamepadButton(GamepadButton::DPadRight)) pushed.x += 1.0f;
    if (Input::GetGamepadButton(GamepadButton::DPadLeft)) pushed.x -= 1.0f;
    if (Input::GetGamepadButton(GamepadButton::DPadUp)) pushed.y += 1.0f;
    if (Input::GetGamepadButton(GamepadButton::DPadDown)) pushed.y -= 1.0f;
    if (directionsMove) {
        // Letters and arrows typed into a text field are the field's.
        if (!InputField::Focused()) {
            if (Input::GetKey(KeyCode::RightArrow)) pushed.x += 1.0f;
            if (Input::GetKey(KeyCode::LeftArrow)) pushed.x -= 1.0f;
            if (Input::GetKey(KeyCode::UpArrow)) pushed.y += 1.0f;
            if (Input::GetKey(KeyCode::DownArrow)) pushed.y -= 1.0f;
        }
        glm::vec2 stick = Input::GamepadLeftStick();
        if (withStick && glm::length(stick) >= stickThreshold) pushed += stick;
    }
    if (std::abs(pushed.x) < 0.01f && std::abs(pushed.y) < 0.01f) return glm::vec2(0.0f);
    // One step of four: a diagonal push goes along its larger part.
    if (std::abs(pushed.x) >= std::abs(pushed.y)) return {pushed.x > 0.0f ? 1.0f : -1.0f, 0.0f};
    return {0.0f, pushed.y > 0.0f ? 1.0f : -1.0f};
}

// Turns a held direction into separate steps: one at once when it changes, the next after
// repeatDelay, then one per repeatPeriod. It updates the repeat state, so call it once per frame.
// Unscaled time keeps menus responsive while game time is paused.
bool FocusNavigator::DirectionActs(const glm::vec2& direction) {
    const double now = Time::UnscaledTimeAsDouble();
    if (direction == glm::vec2(0.0f)) {
        lastDirection = direction;
        return false;
    }
    if (direction != lastDirection) {
        lastDirection = direction;
        repeatAt = now + repeatDelay;
        return true;
    }
    if (now < repeatAt) return false;
    // Counting from the planned time keeps the rhythm even, and the second term limits the backlog
    // after a long frame. With a period of 0.1, a repeat due at 10.5 but handled at 11.0 is next
    // due at 10.9 rather than 10.6.
    repeatAt =
        std::max(repeatAt + static_cast<double>(repeatPeriod), now - static_cast<double>(repeatPeriod));
    return true;
}

// Moves the focus to the neighbour, or to a central target when the focus is not in the list. A
// zero direction is allowed: it moves nothing, but shows the frame or finds that first target.
void FocusNavigator::Step(const glm::vec2& direction) {
    const int current = FocusedIndex();
    // The first push after the mouse had the say shows the frame where it was, without moving it.
    if (!navigating && current >= 0) {
        navigating = true;
        return;
    }
    std::vector<Rect> rects;
    rects.reserve(targets.size());
    for (const FocusTarget& target : targets) rects.push_back(target.screen);
    const int to = focus::Neighbour(rects, current, direction);
    if (to >= 0) focused = targets[static_cast<std::size_t>(to)].object;
    navigating = true;
}

// Unlike Step, this moves on even when the frame was hidden.
void FocusNavigator::Tab(bool forward) {
    std::vector<Rect> rects;
    rects.reserve(targets.size());
    for (const FocusTarget& target : targets) rects.push_back(target.screen);
    const int to = focus::InOrder(rects, FocusedIndex(), forward);
    if (to >= 0) focused = targets[static_cast<std::size_t>(to)].object;
    navigating = true;
}

// The pointer is placed before the button goes down so that the press lands on the target. The
// position is remembered so that OnUpdate can tell this fed movement from a player moving the
// mouse.
void FocusNavigator::BeginHold() {
    const int index = FocusedIndex();
    if (index < 0) return;
    pointer = targets[static_cast<std::size_t>(index)].screen.Center();
    pointerSet = true;
    InputFeed::SetMouse(pointer);
    InputFeed::PressMouseButton(static_cast<int>(MouseButton::Left));
    holding = true;
}

// Does nothing without a hold, so it can be called from any path and releases only a press made by
// BeginHold.
void FocusNavigator::EndHold() {
    if (!holding) return;
    InputFeed::ReleaseMouseButton(static_cast<int>(MouseButton::Left));
    holding = false;
}

// While confirm is held, a step carries the pointer (and what it drags) to the neighbouring target,
// and the stick pushes it freely; the focus follows the pointer.
void FocusNavigator::MoveHeld(const glm::vec2& direction) {
    if (direction != glm::vec2(0.0f)) {
        std::vector<Rect> rects;
        rects.reserve(targets.size());
        for (const FocusTarget& target : targets) rects.push_back(target.screen);
        const int to = focus::Neighbour(rects, FocusedIndex(), direction);
        if (to >= 0) {
            focused = targets[static_cast<std::size_t>(to)].object;
            pointer = targets[static_cast<std::size_t>(to)].screen.Center();
        }
    } else {
        glm::vec2 stick = Input::GamepadLeftStick();
        // A small dead zone stops a resting stick from drifting the pointer.
        if (glm::length(stick) < 0.15f || !DirectionsMoveFocus()) return;
        // dragSpeed is in pixels per second at full push: at 1000, half a push over 0.016 seconds
        // moves 8 pixels.
        pointer += stick * dragSpeed * Time::UnscaledDeltaTime();
        pointer =
            glm::clamp(pointer, glm::vec2(0.0f),
                       glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
        // Between targets the focus stays on the last one touched; where targets overlap, the
        // later one in the list wins.
        for (const FocusTarget& target : targets)
            if (target.screen.Contains(pointer)) focused = target.object;
    }
    InputFeed::SetMouse(pointer);
}

// Whether a pad or a key that the focus answers did something this frame.
bool FocusNavigator::NavigationInput() const {
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
        if (Input::GetGamepadButtonDown(static_cast<GamepadButton>(i))) return true;
    for (KeyCode key : {KeyCode::Tab, KeyCode::Return, KeyCode::KeypadEnter, KeyCode::UpArrow,
                        KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow})
        if (Input::GetKeyDown(key)) return true;
    // A stick that walks the player asks nothing of the focus.
    return glm::length(Input::GamepadLeftStick()) >= stickThreshold && DirectionsMoveFocus();
}

void FocusNavigator::OnUpdate() {
    // The player took up the mouse or a finger: the frame steps aside until the pad or keys return.
    const bool mouseMoved = Input::MousePresent() && Input::MouseDelta() != glm::vec2(0.0f) &&
                            (!pointerSet || Input::MousePosition() != pointer);
    if (!holding && (Input::TouchCount() > 0 || mouseMoved || Input::GetMouseButtonDown(MouseButton::Left)))
        navigating = false;

    targets.clear();
    // Gathering hit-tests every candidate: a frame in which the focus neither shows nor is asked
    // for skips it.
    if (!navigating && !holding && !NavigationInput()) {
        // Forgetting the direction makes the next push count as new, so it acts at once instead of
        // waiting for a repeat.
        lastDirection = glm::vec2(0.0f);
        return;
    }
    Gather(targets);
    // Under a modal panel the focus may not leave that panel's own tree; a panel that is not modal
    // leaves the other targets in reach.
    if (UiPanel* top = UiPanel::Topmost(); top && top->modal)
        std::erase_if(targets, [&](const FocusTarget& target) {
            return !Within(target.object.Get(), top->GetGameObject());
        });

    const bool typing = InputField::Focused() != nullptr;
    if (holding) {
        // The hold ends with the kind of input that began it, so letting go of South does not drop
        // a press made with Enter. East ends it too, and the rest of the update then still runs.
        const bool released = confirmFromKeys ? !EnterKey() : !Input::GetGamepadButton(GamepadButton::South);
        if (released || Input::GetGamepadButtonDown(GamepadButton::East)) {
            EndHold();
        } else {
            // While held the stick glides the pointer; the d-pad and arrows step it.
            glm::vec2 direction = PushedDirection(DirectionsMoveFocus(), false);
            // Between repeats the zero direction sends MoveHeld to its stick branch.
            MoveHeld(DirectionActs(direction) ? direction : glm::vec2(0.0f));
            return;
        }
    }
    if (Input::GetGamepadButtonDown(GamepadButton::East)) UiPanel::CloseTopmost();
    if (!typing && Input::GetKeyDown(KeyCode::Tab)) Tab(!Shift());
    const glm::vec2 direction = PushedDirection(DirectionsMoveFocus(), true);
    if (DirectionActs(direction)) Step(direction);

    const bool padConfirm = Input::GetGamepadButtonDown(GamepadButton::South);
    // Enter belongs to a text field while one is being typed into; the pad's confirm still works
    // then.
    const bool keyConfirm = !typing && EnterKeyDown();
    if (!padConfirm && !keyConfirm) return;
    // Checked after Tab and Step, so a push and a confirm in the same frame press the newly
    // focused target.
    if (FrameShown()) {
        // When both confirms arrive together the pad owns the hold.
        confirmFromKeys = !padConfirm;
        BeginHold();
        // A press let go in the same frame (a quick tap) still clicks.
        if (confirmFromKeys ? !EnterKey() : !Input::GetGamepadButton(GamepadButton::South)) EndHold();
    } else if (Button* fallback = confirmFallback.Get();
               fallback && fallback->IsInteractable() && !UiPanel::ModalOpen()) {
        // With no frame there is no place to aim the pointer, so the fallback button is pressed
        // directly, and only while no modal panel is open.
        fallback->Press();
    } else {
        // Nothing to press yet: the first confirm shows where the focus is.
        Step(glm::vec2(0.0f));
    }
}

// Without this the fed mouse button would stay down after the navigator stops updating.
void FocusNavigator::OnDisable() {
    EndHold();
}

namespace {
// Four strips along the inside of the rectangle, `edge` wide.
void AddEdges(UiDrawList& list, const Rect& at, float edge, const Color& color) {
    const Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    list.AddRect({at.x, at.y, at.width, edge}, uv, color, nullptr);
    list.AddRect({at.x, at.YMax() - edge, at.width, edge}, uv, color, nullptr);
    // The side strips leave out the corners already covered by the other two, so a translucent
    // colour is not blended twice there. At 100 by 40 with an edge of 4 they are 32 high.
    list.AddRect({at.x, at.y + edge, edge, at.height - 2.0f * edge}, uv, color, nullptr);
    list.AddRect({at.XMax() - edge, at.y + edge, edge, at.height - 2.0f * edge}, uv, color, nullptr);
}
}  // namespace

// Draws a light band around the target with a dark line on either side, so it stands out on bright
// and dark backgrounds alike. Sizes are worked out in screen pixels and converted only when drawn.
void FocusFrame::Populate(UiDrawList& list) {
    FocusNavigator* owner = navigator.Get();
    if (!owner || !owner->FrameShown()) return;
    Rect local = GetRectTransform().Rect();
    const float width = static_cast<float>(Screen::Width());
    if (width <= 0.0f) return;
    // The frame's own rectangle covers the screen: one local unit is this many pixels.
    const float unitsPerPixel = local.width / width;
    // With a local width of 960 on a 1920 pixel screen the factor is 0.5, so a 4 pixel band
    // becomes 2 units.
    auto toLocal = [&](const Rect& screen) {
        return Rect{local.x + screen.x * unitsPerPixel, local.y + screen.y * unitsPerPixel,
                    screen.width * unitsPerPixel, screen.height * unitsPerPixel};
    };
    const Rect band = owner->FrameRect();
    const float outline = owner->outlineWidth;
    // For a target at 200, 300 sized 100 by 40, frameWidth 4 and outline 1, the band starts at
    // 196, 296 with 108 by 48, and this at 195, 295 with 110 by 50.
    const Rect outer{band.x - outline, band.y - outline, band.width + 2.0f * outline,
                     band.height + 2.0f * outline};
    Color dark = owner->frameOutlineColor, light = owner->frameColor;
    dark.a *= list.GroupAlpha();
    light.a *= list.GroupAlpha();
    if (outline > 0.0f) {
        // Insetting the band by its own width gives back the target's rectangle, so the inner dark
        // line runs over the target's outermost pixels.
        AddEdges(list, toLocal(outer), outline * unitsPerPixel, dark);
        // The inner line, inside the band.
        const float inset = owner->frameWidth;
        AddEdges(
            list,
            toLocal({band.x + inset, band.y + inset, band.width - 2.0f * inset, band.height - 2.0f * inset}),
            outline * unitsPerPixel, dark);
    }
    AddEdges(list, toLocal(band), owner->frameWidth * unitsPerPixel, light);
}

}  // namespace engine
