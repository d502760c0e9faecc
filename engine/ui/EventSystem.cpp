/*
 * Finds what lies under each pointer and sends it the enter, exit, down, up, click and drag calls.
 * Dispatch reads the touches, or the mouse when there are none, into one frame per pointer, ends
 * the pointers that vanished and hands the rest to Process. Process casts into the UI first and
 * the world second, then handles hover, press, movement and release in that order. What must last
 * between frames sits in the PointerEventData kept per id in pointers: a press picks its
 * receivers, and Move and Release work with those.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
constexpr float kDragThresholdInches = 0.05f;
constexpr float kFallbackDragThreshold = 10.0f;  // pixels, when the screen does not give its dpi

// Topmost first: the screen canvases against their draw order, then the world canvases.
std::vector<Canvas*> CanvasesTopmostFirst() {
    const UiSystem& ui = Engine::Current().Ui();
    std::vector<Canvas*> order = ui.ScreenCanvasesInDrawOrder();
    std::reverse(order.begin(), order.end());
    std::vector<Canvas*> world;
    for (Canvas* canvas : ui.RootCanvases())
        if (canvas->renderMode == CanvasRenderMode::WorldSpace) world.push_back(canvas);
    // World canvases are ranked by sortingOrder alone, not by distance; equal ones keep the order
    // RootCanvases gave them.
    std::stable_sort(world.begin(), world.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    order.insert(order.end(), world.begin(), world.end());
    return order;
}

// A camera that draws into a texture has no place on the screen for a pointer to go through.
// Points on the border count as inside on all four sides.
bool CameraSeesPoint(const Camera& camera, const glm::vec2& screen) {
    if (!camera.IsActiveAndEnabled() || camera.targetTexture) return false;
    Rect area = camera.PixelRect();
    return screen.x >= area.XMin() && screen.x <= area.XMax() && screen.y >= area.YMin() &&
           screen.y <= area.YMax();
}

// The object itself comes first and the top of its tree last. Null gives an empty chain, which is
// how UpdateHover stands for a pointer over nothing.
std::vector<GameObject*> Chain(GameObject* object) {
    std::vector<GameObject*> chain;
    for (Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent())
        chain.push_back(&at->Owner());
    return chain;
}

bool Holds(const std::vector<GameObject*>& chain, const GameObject* object) {
    return std::find(chain.begin(), chain.end(), object) != chain.end();
}
}  // namespace

EventSystem* EventSystem::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Ui().CurrentEventSystem() : nullptr;
}

void EventSystem::OnEnable() {
    Engine::Current().Ui().Add(*this);
}

void EventSystem::OnDisable() {
    // Receivers get their closing calls while this system is still registered.
    ReleaseAll();
    Engine::Current().Ui().Remove(*this);
}

float EventSystem::DragThresholdPixels() const {
    if (dragThreshold > 0.0f) return dragThreshold;
    float dpi = Screen::Dpi();
    // A 400 dpi screen gives 20 pixels, and a dpi below 1 counts as unknown. The floor of 1
    // matters because Move compares with >=: a threshold of 0 would let a pointer that has not
    // moved start a drag.
    return dpi >= 1.0f ? std::max(1.0f, std::round(dpi * kDragThresholdInches)) : kFallbackDragThreshold;
}

PointerHit EventSystem::RaycastUi(const glm::vec2& screen) {
    PointerHit hit;
    for (Canvas* canvas : CanvasesTopmostFirst()) {
        Camera* camera = canvas->EventCamera();
        if (canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay) {
            // A camera canvas without a camera is an overlay; a world canvas needs some camera.
            if (camera && !CameraSeesPoint(*camera, screen)) continue;
            if (!camera && canvas->renderMode == CanvasRenderMode::WorldSpace) continue;
        }
        // The tree's graphics as last gathered, the tree laid out and placed once, and one ray for
        // every target in it. raycastTarget is read here, so setting it needs no change tracking.
        const std::vector<Ref<Graphic>>& graphics = canvas->GraphicsInDrawOrder();
        canvas->UpdatePlacement();
        Ray ray = RectTransformUtility::PointerRay(screen, camera);
        // Draw order read backwards: what was drawn last lies on top, so the first graphic to pass
        // all the tests is the answer.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* graphic = it->Get();
            // The list can be older than this frame, so a reference in it may have gone null.
            if (!graphic || !graphic->raycastTarget) continue;
            GameObject& object = graphic->GetGameObject();
            RectTransform& rect = graphic->GetRectTransform();
            rect.SyncIfStale();
            glm::vec3 world{screen, 0.0f};
            if (!RectTransformUtility::RayHitsRectangle(rect, ray, world)) continue;
            // A group that does not block lets the pointer through to whatever lies beneath, so
            // the search goes on.
            if (!CanvasGroup::GroupBlocksRaycasts(object)) continue;
            hit.gameObject = &object;
            hit.camera = camera;
            hit.worldPosition = world;
            hit.distance = camera ? glm::length(world - camera->GetTransform().Position()) : 0.0f;
            hit.isUi = true;
            return hit;
        }
    }
    return hit;
}

PointerHit EventSystem::RaycastWorld(const glm::vec2& screen) const {
    PointerHit result;
    Camera* camera = eventCamera.Get() ? eventCamera.Get() : Camera::Main();
    if (!camera || !CameraSeesPoint(*camera, screen)) return result;
    RaycastHit hit;
    // The ray ends at the camera's far plane and keeps to the layers in its culling mask, so it
    // does not pick objects the camera leaves out that way.
    if (!Physics::Raycast(camera->ScreenPointToRay(screen), hit, camera->farClipPlane,
                          LayerMask{camera->cullingMask}))
        return result;
    GameObject* object = hit.GetGameObject();
    if (!object) return result;
    result.gameObject = object;
    result.camera = camera;
    result.worldPosition = hit.point;
    result.distance = hit.distance;
    return result;
}

PointerHit EventSystem::RaycastAll(const glm::vec2& screen) const {
    PointerHit hit = RaycastUi(screen);
    // The world is asked after the UI has missed, so an element covers the objects behind it.
    if (!hit.IsValid() && raycastWorld) hit = RaycastWorld(screen);
    return hit;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    const PointerEventData* data = GetPointer(pointerId);
    return data && data->currentHit.isUi && data->currentHit.IsValid();
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto found = pointers.find(pointerId);
    return found == pointers.end() ? nullptr : &found->second;
}

void EventSystem::Dispatch() {
    // Escape is the keyboard's way back: it closes what was opened last.
    if (Input::GetKeyDown(KeyCode::Escape)) UiPanel::CloseTopmost();
    std::map<int, PointerFrame> frames;
    for (const Touch& touch : Input::Touches()) {
        PointerFrame& frame = frames[touch.fingerId];
        frame.present = true;
        frame.isTouch = true;
        frame.position = touch.position;
        frame.delta = touch.deltaPosition;
        frame.pressedThisFrame = touch.phase == TouchPhase::Began;
        // A canceled touch counts as released too, so it still passes through Release, which then
        // withholds the click.
        frame.releasedThisFrame = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        frame.canceled = touch.phase == TouchPhase::Canceled;
        frame.held = !frame.releasedThisFrame;
    }
    // The mouse drives the pointer only while no finger is down, so a touch screen that also
    // reports a mouse does not press twice.
    if (frames.empty() && Input::MousePresent()) {
        PointerFrame& frame = frames[PointerEventData::MousePointerId];
        frame.present = true;
        frame.position = Input::MousePosition();
        frame.delta = Input::MouseDelta();
        frame.pressedThisFrame = Input::GetMouseButtonDown(MouseButton::Left);
        frame.releasedThisFrame = Input::GetMouseButtonUp(MouseButton::Left);
        frame.held = Input::GetMouseButton(MouseButton::Left);
    }

    // Pointers that went away without a release (the mouse gave way to a finger, a touch vanished)
    // end as canceled, so no receiver is left pressed or dragging.
    for (auto it = pointers.begin(); it != pointers.end();) {
        if (frames.contains(it->first)) {
            ++it;
            continue;
        }
        // Release comes before the exit calls, and both before the erase, since the handlers are
        // given this entry.
        if (it->second.pressed) Release(it->second, true);
        UpdateHover(it->second, nullptr);
        it = pointers.erase(it);
    }

    for (const auto& [id, frame] : frames) {
        // A known pointer keeps its entry, and with it any press or drag in progress; the identity
        // fields are filled in when the pointer is first seen.
        auto [entry, added] = pointers.try_emplace(id);
        PointerEventData& data = entry->second;
        if (added) {
            data.pointerId = id;
            data.isTouch = frame.isTouch;
        }
        Process(data, frame);
        // A lifted finger's entry goes at once, so a later touch with the same id starts afresh.
        // The mouse's entry stays, as it goes on hovering.
        if (frame.isTouch && frame.releasedThisFrame) pointers.erase(id);
    }
}

void EventSystem::Process(PointerEventData& data, const PointerFrame& frame) {
    data.delta = frame.delta;
    data.position = frame.position;
    data.currentHit = RaycastAll(frame.position);
    GameObject* target = data.currentHit.gameObject.Get();
    // A finger hovers only while it is down; the mouse always does.
    bool hovering = !frame.isTouch || frame.held || frame.pressedThisFrame;
    // Hover is settled before the press, so enter calls see data.pressed still false on the frame
    // a pointer goes down. On a finger's last frame hovering is false, so its exit calls go out
    // before the up and click calls.
    UpdateHover(data, hovering ? target : nullptr);

    // The three steps are tested one after another, so a mouse click that starts and ends within
    // one frame still gets its down, up and click. A second press while one is held is ignored.
    if (frame.pressedThisFrame && !data.pressed) Press(data);
    if (data.pressed) Move(data);
    if (frame.releasedThisFrame && data.pressed) Release(data, frame.canceled);
    if (frame.isTouch && frame.releasedThisFrame) UpdateHover(data, nullptr);
}

void EventSystem::Press(PointerEventData& data) {
    // The press state is filled in before the down call, because the handler receives this data.
    data.pressed = true;
    data.dragging = false;
    data.eligibleForClick = true;
    data.pressPosition = data.position;
    data.pressHit = data.currentHit;
    GameObject* raw = data.currentHit.gameObject.Get();
    data.rawPointerPress = raw;
    GameObject* press = Send<IPointerDownHandler>(raw, "OnPointerDown",
                                                  [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // When nothing takes the down call, a click receiver becomes the pressed object, so something
    // that handles clicks alone can still be clicked.
    if (!press) press = FindReceiver<IPointerClickHandler>(raw);
    data.pointerPress = press;
    // Looked up separately from the press, so it may be a different object, such as a panel that
    // drags around the button that was pressed.
    data.pointerDrag = FindReceiver<IDragHandler>(raw);
}

void EventSystem::Move(PointerEventData& data) {
    bool began = false;
    // eligibleForClick also marks that the threshold has not been passed yet. With a threshold of
    // 10, moving from (100, 100) to (106, 108) is a distance of exactly 10 and clears it, even
    // when nothing takes the drag, so a long slide does not end in a click.
    if (!data.dragging && data.eligibleForClick &&
        glm::length(data.position - data.pressPosition) >= DragThresholdPixels()) {
        data.eligibleForClick = false;
        if (GameObject* drag = data.pointerDrag.Get()) {
            data.dragging = true;
            began = true;
            SendTo<IBeginDragHandler>(drag, "OnBeginDrag",
                                      [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // The press gives way to the drag: a button under a dragged panel lets go.
            GameObject* press = data.pointerPress.Get();
            if (press && press != drag) {
                SendTo<IPointerUpHandler>(press, "OnPointerUp",
                                          [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                // Forgetting the press keeps Release from sending this object a second up call or
                // a click.
                data.pointerPress = nullptr;
            }
        }
    }
    // A drag held still sends nothing, but the frame it begins on sends OnDrag right after
    // OnBeginDrag even with a zero delta.
    if (!data.dragging || (!began && data.delta == glm::vec2(0.0f))) return;
    if (GameObject* drag = data.pointerDrag.Get())
        SendTo<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

// Ends a press in a fixed order: up, then click, then end of drag. A canceled release still sends
// up and end of drag, so receivers can let go, but no click.
void EventSystem::Release(PointerEventData& data, bool canceled) {
    GameObject* press = data.pointerPress.Get();
    SendTo<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!canceled && data.eligibleForClick && press) {
        // The click receiver under the pointer now has to be the object that was pressed. Going
        // down on one button and up on another therefore clicks neither.
        GameObject* under = FindReceiver<IPointerClickHandler>(data.currentHit.gameObject.Get());
        if (under == press)
            SendTo<IPointerClickHandler>(press, "OnPointerClick",
                                         [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        if (GameObject* drag = data.pointerDrag.Get())
            SendTo<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Reset after the calls above, whose handlers may still read the press and drag fields.
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
}

// Sends exit and enter calls for the difference between two parent chains. Moving from a label
// inside button A to button B in the same panel makes the label and A hear exit and B hear enter,
// while the panel hears nothing.
void EventSystem::UpdateHover(PointerEventData& data, GameObject* target) {
    GameObject* previous = data.pointerEnter.Get();
    if (previous == target) return;
    std::vector<GameObject*> before = Chain(previous);
    std::vector<GameObject*> after = Chain(target);
    // Objects common to both chains are still under the pointer and hear nothing.
    for (GameObject* object : before)
        if (!Holds(after, object))
            SendTo<IPointerExitHandler>(object, "OnPointerExit",
                                        [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    // Switched between the two loops, so exit handlers still read the old object here and enter
    // handlers the new one.
    data.pointerEnter = target;
    for (GameObject* object : after)
        if (!Holds(before, object))
            SendTo<IPointerEnterHandler>(object, "OnPointerEnter",
                                         [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::ReleaseAll() {
    for (auto& [id, data] : pointers) {
        // Released as canceled, so shutting the system down does not set off a click.
        if (data.pressed) Release(data, true);
        UpdateHover(data, nullptr);
    }
    pointers.clear();
}

}  // namespace engine
