#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;
class UiDrawList;

// A UI element that shows something inside its RectTransform: the base of Image and Text.
class Graphic : public Component {
public:
    Color color = Color::White;
    // Whether the pointer system (later) may stop at this element.
    bool raycastTarget = true;

    void SetColor(const Color& value) { color = value; }
    // A multiplier over color that state transitions (a button's tint) drive, so color stays the
    // designer's own.
    const Color& Tint() const { return tint; }
    void SetTint(const Color& value) { tint = value; }

    // color x tint, its alpha faded by the UI groups above.
    Color DrawColor(float groupAlpha) const;
    RectTransform& GetRectTransform();

    // Adds what the element shows this frame, in its own space, to the list.
    virtual void Populate(UiDrawList& list) = 0;

protected:
    void OnCreate() override;

private:
    Color tint = Color::White;
};

}  // namespace engine
