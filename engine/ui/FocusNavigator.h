#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button;
class FocusFrame;

// What the focus can rest on this frame: an element and where it shows, in screen pixels.
struct FocusTarget {
    Ref<GameObject> object;
    Rect screen;
};

namespace focus {
// The target the focus goes to from the one at `from` when the player pushes toward direction
// (screen axes, +y up): among the targets whose centre lies that way, the nearest, counting a step
// aside twice a step ahead so a row or column is followed. From no target (from < 0), the one
// nearest the centre of all of them. `from` when nothing lies that way; -1 when there are none.
int Neighbour(const std::vector<Rect>& targets, int from, const glm::vec2& direction);
// Tab order: reading order, rows from the top (centres within half the smaller height count as one
// row), left to right in a row; it wraps. From no target, the first (forward) or the last.
int InOrder(const std::vector<Rect>& targets, int from, bool forward);
}  // namespace focus

// Lets a gamepad or the keyboard play what a pointer plays. A visible frame (drawn on a screen
// canvas of its own over every other) marks the focused element; the stick, the d-pad, the arrow
// keys and Tab (Shift+Tab back) move it; the south button or Enter confirms. Confirming presses the
// focused element the way the mouse would, through the input feed: the mouse goes to the element's
// centre and its left button goes down while south (or Enter) is held, so every receiver sees one
// pointer, and holding it on an item and pushing the stick or the d-pad drags the item, dropped on
// release. The east button goes back (closes the topmost panel); Escape already does.
//
// The stick and the arrow keys also walk a player (see Joystick): they move the focus only while
// DirectionsMoveFocus says so, by default while a panel is open; the d-pad and Tab always do. While
// a modal panel is open the focus stays inside it. Using the mouse or a finger hides the frame until
// the gamepad or the keys move the focus again.
class FocusNavigator : public Behaviour {
public:
    // A light band edged in a dark line, so it shows on light and dark elements alike.
    Color frameColor = Color::White;
    Color frameOutlineColor{0.08f, 0.08f, 0.1f, 1.0f};
    float frameWidth = 6.0f;      // screen pixels
    float outlineWidth = 2.0f;    // screen pixels, the dark lines outside the band and inside it
    float stickThreshold = 0.5f;  // stick deflection (0..1) that counts as a push
    float repeatDelay = 0.4f;     // seconds a direction is held before it repeats
    float repeatPeriod = 0.15f;   // seconds between repeats
    float dragSpeed = 900.0f;     // screen pixels a second the held pointer moves at full stick
    // Pressed by confirm while nothing has the focus (the island's board button), unless a modal
    // panel is open over it; null: none.
    Ref<Button> confirmFallback;

    // The element with the focus; null when none has it.
    GameObject* Focused() const { return focused.Get(); }
    // Puts the focus on the element (it shows once it is a target); null clears it.
    void Focus(GameObject* object);
    // Whether the frame shows: something has the focus and the last input was a pad's or a key's.
    bool FrameShown() const;
    // The frame's rectangle in screen pixels (the focused element's, widened by frameWidth); the
    // outline lies outside it.
    Rect FrameRect() const;
    // The targets as gathered this frame, in the order Gather put them.
    const std::vector<FocusTarget>& Targets() const { return targets; }
    // Whether confirm is being held, pressing through the mouse.
    bool Holding() const { return holding; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    // The elements the focus may rest on: every enabled, interactable Button and InputField on a
    // screen canvas whose centre a click reaches; a game adds its own kinds through IsTarget.
    virtual void Gather(std::vector<FocusTarget>& out) const;
    // Whether an active element with a rectangle is one the focus may rest on.
    virtual bool IsTarget(GameObject& object) const;
    // Whether a click at the element's centre, which the hit test says lands on `under`, reaches it.
    virtual bool Reaches(GameObject& object, GameObject* under) const;
    // Whether the stick and the arrow keys move the focus now (rather than walk).
    virtual bool DirectionsMoveFocus() const;

private:
    // The direction pushed this frame on the devices that move the focus, as one of four steps.
    glm::vec2 PushedDirection(bool directionsMove, bool withStick) const;
    bool DirectionActs(const glm::vec2& direction);
    void Step(const glm::vec2& direction);
    void Tab(bool forward);
    void BeginHold();
    void EndHold();
    void MoveHeld(const glm::vec2& direction);
    int FocusedIndex() const;
    bool NavigationInput() const;

    std::vector<FocusTarget> targets;
    Ref<GameObject> focused;
    bool navigating = false;
    bool holding = false;
    bool confirmFromKeys = false;
    glm::vec2 pointer{0.0f};  // where this navigator last put the mouse, screen pixels
    bool pointerSet = false;
    glm::vec2 lastDirection{0.0f};
    double repeatAt = 0.0;  // unscaled seconds
    Ref<FocusFrame> frame;
};

// Draws a focus navigator's frame; the navigator makes it for itself.
class FocusFrame : public Graphic {
public:
    Ref<FocusNavigator> navigator;

    void Populate(UiDrawList& list) override;
};

}  // namespace engine
