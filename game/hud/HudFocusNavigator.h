#pragma once

#include "engine/ui/FocusNavigator.h"

// The island's and the board's focus for a gamepad and the keys: the engine's buttons and text
// fields, and the board's slots, so a slot can be confirmed (its item's details) or held to drag
// its item onto another.
class HudFocusNavigator : public engine::FocusNavigator {
protected:
    bool IsTarget(engine::GameObject& object) const override;
    bool Reaches(engine::GameObject& object, engine::GameObject* under) const override;
};
