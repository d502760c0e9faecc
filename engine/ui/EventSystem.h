#pragma once

#include <glm/glm.hpp>

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;

// Turns the frame's pointers (each finger, and the mouse's left button when no finger is down) into
// pointer events for the receivers under them (see ui/PointerHandlers.h). Put one in the scene: the
// engine's UI runs it in the pointer events stage, after the frame's input was applied and its
// platform events told, before the fixed steps and the every-frame calls, so whatever a receiver
// changes is seen by the whole frame. Escape closes the topmost panel then too.
//
// What is under a pointer: UI first — screen canvases from the topmost down (overlays over camera
// canvases, higher sorting order and camera depth on top), then world canvases, and inside a canvas
// the element drawn last; only graphics with raycastTarget set, outside any UI group that lets the
// pointer through. Then 3D: a physics ray from the event camera (eventCamera, else the main camera)
// within its far plane, against the layers the camera draws.
class EventSystem : public Component {
public:
    // Pixels the pointer must move from where it went down before a drag begins (and the press stops
    // counting as a click); 0 follows the screen: 0.05 inch (20 pixels at 400 dpi), or 10 pixels
    // when the screen does not report its dpi.
    float dragThreshold = 0.0f;
    Ref<Camera> eventCamera;   // null: the main camera
    bool raycastWorld = true;  // look for colliders when no UI element is hit

    // The first enabled event system on an active object; null when there is none.
    static EventSystem* Current();

    float DragThresholdPixels() const;
    // What the pointer system sees at a screen point, UI first, then 3D; invalid when nothing is hit.
    PointerHit RaycastAll(const glm::vec2& screen) const;
    static PointerHit RaycastUi(const glm::vec2& screen);
    PointerHit RaycastWorld(const glm::vec2& screen) const;

    // True while some pointer is over a UI element (a game's world input can step aside then).
    bool IsPointerOverUi(int pointerId = PointerEventData::MousePointerId) const;
    // The pointer followed under that id; null when it is not known.
    const PointerEventData* GetPointer(int pointerId) const;

    // The nearest object, from the object up through its ancestors, with an enabled component
    // implementing Handler; null when there is none.
    template <class Handler>
    static GameObject* FindReceiver(GameObject* object);
    // Calls the event on every enabled Handler of the receiver found from the object; returns the
    // receiver, or null when nobody took it.
    template <class Handler, class Call>
    static GameObject* Send(GameObject* object, const char* name, Call call);
    // The same on that object alone, with no search up the tree; false when it has no such handler.
    template <class Handler, class Call>
    static bool SendTo(GameObject* object, const char* name, Call call);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    struct PointerFrame {
        bool present = false;
        bool isTouch = false;
        glm::vec2 position{0.0f};
        glm::vec2 delta{0.0f};
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
        bool held = false;
        bool canceled = false;
    };

    // The frame's pointers, once, in the pointer events stage.
    void Dispatch();
    void Process(PointerEventData& data, const PointerFrame& frame);
    void Press(PointerEventData& data);
    void Release(PointerEventData& data, bool canceled);
    void Move(PointerEventData& data);
    void UpdateHover(PointerEventData& data, GameObject* target);
    // Releases every pointer still held (the system was switched off, or its pointers went away).
    void ReleaseAll();

    std::map<int, PointerEventData> pointers;
};

}  // namespace engine

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace pointer_detail {
template <class Handler>
std::vector<Handler*> EnabledHandlers(const GameObject& object) {
    std::vector<Handler*> result;
    if (!object.ActiveInHierarchy()) return result;
    for (Handler* handler : object.GetComponents<Handler>()) {
        auto* component = dynamic_cast<Component*>(handler);
        if (component && component->Enabled()) result.push_back(handler);
    }
    return result;
}
}  // namespace pointer_detail

template <class Handler>
GameObject* EventSystem::FindReceiver(GameObject* object) {
    for (Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent()) {
        if (!pointer_detail::EnabledHandlers<Handler>(at->Owner()).empty()) return &at->Owner();
    }
    return nullptr;
}

template <class Handler, class Call>
bool EventSystem::SendTo(GameObject* object, const char* name, Call call) {
    if (!object) return false;
    auto handlers = pointer_detail::EnabledHandlers<Handler>(*object);
    for (Handler* handler : handlers) {
        auto& component = dynamic_cast<Component&>(*handler);
        Engine::Guard(component, name, [&] { call(*handler); });
    }
    return !handlers.empty();
}

template <class Handler, class Call>
GameObject* EventSystem::Send(GameObject* object, const char* name, Call call) {
    GameObject* receiver = FindReceiver<Handler>(object);
    SendTo<Handler>(receiver, name, call);
    return receiver;
}

}  // namespace engine
