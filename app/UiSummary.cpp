// The "ui" section of the run summary: what a player sees of the screen canvases and whether a
// click would reach it.
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/RunSummary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiSystem.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeSlot.h"

namespace {

// Climbs the parents starting at the object itself, so an object is within itself; a null object
// is within nothing.
bool IsWithin(const engine::GameObject* object, const engine::GameObject& ancestor) {
    for (const engine::Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent())
        if (&at->Owner() == &ancestor) return true;
    return false;
}

// Whether the pointer system's hit test at the point ends at the element.
bool ClickReaches(engine::GameObject& object, const char* kind, const glm::vec2& point) {
    engine::PointerHit hit = engine::EventSystem::RaycastUi(point);
    engine::GameObject* under = hit.gameObject.Get();
    if (!under) return false;
    std::string_view what(kind);
    // For a panel, a hit on anything inside it will do, since its own children may cover its
    // centre. The other kinds need the click handler that would answer the hit.
    if (what == "panel") return IsWithin(under, object);
    engine::GameObject* receiver = engine::EventSystem::FindReceiver<engine::IPointerClickHandler>(under);
    if (receiver == &object) return true;
    // An item resting in a slot takes the click in the slot's place, so the slot counts as reached
    // when the item's own slot is this one. An item belonging to another slot does not count.
    if (what == "slot" && receiver)
        if (auto* item = receiver->GetComponent<Merge::MergeItem>())
            return item->Slot() && &item->Slot()->GetGameObject() == &object;
    return false;
}

// Appends the object's entry, then its children's, so a parent comes before what it contains. An
// inactive object ends the walk for its whole branch.
void Visit(engine::GameObject& object, nlohmann::ordered_json& out) {
    if (!object.ActiveInHierarchy()) return;
    const char* kind = nullptr;
    // One entry per object, with button before slot before panel. A disabled component does not
    // claim the object, so the next kind gets its turn.
    auto* button = object.GetComponent<engine::Button>();
    if (button && button->Enabled())
        kind = "button";
    else if (auto* slot = object.GetComponent<Merge::MergeSlot>(); slot && slot->Enabled())
        kind = "slot";
    else if (auto* panel = object.GetComponent<engine::UiPanel>(); panel && panel->Enabled())
        kind = "panel";
    if (kind) {
        auto* rect = object.GetComponent<engine::RectTransform>();
        // An element without a RectTransform gets an empty area, which the size test below makes
        // invisible.
        engine::Rect area = rect ? engine::RectTransformUtility::ScreenRect(*rect) : engine::Rect{};
        engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
                            static_cast<float>(engine::Screen::Height())};
        // Strict comparisons, so an element that only touches the edge is off screen: on a 1280
        // pixel wide screen one starting at x = 1280 is out, one starting at 1279 is in.
        bool onScreen = area.width > 0.0f && area.height > 0.0f && area.XMax() > screen.XMin() &&
                        area.XMin() < screen.XMax() && area.YMax() > screen.YMin() &&
                        area.YMin() < screen.YMax();
        bool visible = onScreen && engine::CanvasGroup::GroupAlpha(object) > 0.0f;
        // The hit test runs only for visible elements and only at the centre, so a button whose
        // centre is covered is not interactable even if its edges are free.
        bool interactable = visible && ClickReaches(object, kind, area.Center());
        if (button) interactable = interactable && button->IsInteractable();
        nlohmann::ordered_json entry;
        entry["name"] = object.Name();
        entry["kind"] = kind;
        // Hundredths of a pixel: enough for any check, and free of float noise in the file.
        auto round = [](float v) { return std::round(v * 100.0f) / 100.0f; };
        entry["rect"] = {round(area.x), round(area.y), round(area.width), round(area.height)};
        entry["visible"] = visible;
        entry["interactable"] = interactable;
        // The kind is checked again because an object listed as a button may also carry a slot;
        // only entries of kind "slot" get the id.
        if (auto* slot = object.GetComponent<Merge::MergeSlot>(); slot && std::string_view(kind) == "slot")
            entry["slotId"] = slot->SlotId();
        out.push_back(std::move(entry));
    }
    // Children are visited even when the object itself made no entry, as plain containers hold
    // buttons and slots.
    for (engine::Transform* child : object.GetTransform().Children()) Visit(child->Owner(), out);
}

}  // namespace

nlohmann::ordered_json UiSummary() {
    nlohmann::ordered_json ui = nlohmann::ordered_json::array();
    // Laid out as the frame's end left it; a query brings a stale element up to date on its own.
    for (engine::Canvas* canvas : engine::Engine::Current().Ui().ScreenCanvasesInDrawOrder()) {
        engine::Camera* camera = canvas->RenderCamera();
        // A canvas without a camera is kept. One whose camera is off or draws into a texture is
        // not on the player's screen, so its whole tree is skipped.
        if (camera && (!camera->IsActiveAndEnabled() || camera->targetTexture)) continue;
        Visit(canvas->GetGameObject(), ui);
    }
    return ui;
}
