/*
 * Tracks open panels and decides which one a close request or an outside tap reaches. Enabling
 * appends a panel to the list held by the UI system and disabling removes it, so list order is
 * opening order. OnLateUpdate follows a press from start to release and calls Close if it was a
 * tap outside.
 */
#include "engine/ui/UiPanel.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
std::vector<UiPanel*>& Open() {
    return Engine::Current().Ui().OpenPanels();
}
}  // namespace

void UiPanel::OnCreate() {
    // OnLateUpdate dereferences the RectTransform unchecked, so it has to exist from creation.
    RectTransform::Of(GetGameObject());
}

void UiPanel::OnEnable() {
    auto& open = Open();
    // Removing first keeps the panel listed once and puts it last.
    std::erase(open, this);
    open.push_back(this);
    openedOrder = Engine::Current().Ui().NextPanelOrder();
    openedFrame = Time::FrameCount();
}

void UiPanel::OnDisable() {
    std::erase(Open(), this);
}

void UiPanel::Close() {
    closeEvent.Invoke();
}

namespace {
UiPanel* LastOpen(bool modalOnly) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    const auto& open = engine->Ui().OpenPanels();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->IsActiveAndEnabled() && (!modalOnly || (*it)->modal)) return *it;
    return nullptr;
}
}  // namespace

UiPanel* UiPanel::Topmost() {
    // A panel opened behind a dialog (a timer's, a script's) must not take the dialog's Escape.
    if (UiPanel* dialog = LastOpen(true)) return dialog;
    return LastOpen(false);
}

bool UiPanel::ModalOpen() {
    return LastOpen(true) != nullptr;
}

bool UiPanel::CloseTopmost() {
    UiPanel* top = Topmost();
    if (!top) return false;
    top->Close();
    return true;
}

void UiPanel::Shown() {
    // Only the frame changes; the panel keeps its place in the opening order.
    openedFrame = Time::FrameCount();
}

void UiPanel::OnLateUpdate() {
    if (!closeOnTapOutside) return;
    PointerState pointer = Input::PrimaryPointer();
    if (!pointer.present) {
        pressFrame = -1;
        return;
    }
    auto& rect = *GetComponent<RectTransform>();
    if (pointer.pressedThisFrame) {
        bool outside = !RectTransformUtility::RectangleContainsScreenPoint(rect, pointer.position);
        pressFrame = outside ? Time::FrameCount() : -1;
        pressPosition = pointer.position;
    }
    if (!pointer.releasedThisFrame || pressFrame < 0) return;
    std::int64_t pressedAt = pressFrame;
    // Cleared before the checks, so each exit below ends this press.
    pressFrame = -1;
    if (pointer.canceled || Topmost() != this) return;
    // The tap began before the panel was shown, or it showed the panel (again).
    if (pressedAt < openedFrame || openedFrame == Time::FrameCount()) return;
    EventSystem* events = EventSystem::Current();
    float threshold = events ? events->DragThresholdPixels() : 10.0f;  // pixels
    // With a threshold of 10, a move of (6, 8) has length 10 and already counts as a drag.
    if (glm::length(pointer.position - pressPosition) >= threshold) return;
    // A press just outside can end inside, which must not close the panel.
    if (RectTransformUtility::RectangleContainsScreenPoint(rect, pointer.position)) return;
    Close();
}

}  // namespace engine
