#pragma once

#include "engine/core/Component.h"

namespace engine {

// Settings for a UI subtree: its opacity multiplies down the hierarchy, and it can make the buttons
// below it refuse presses or let the pointer through. Disabled groups count for nothing.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one are not taken into account.
    bool ignoreParentGroups = false;

    void SetAlpha(float value) { alpha = value; }
    void SetInteractable(bool value) { interactable = value; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    // The product of the alphas of the enabled groups on the object and above it, up to the first that
    // ignores its parents.
    static float GroupAlpha(const GameObject& object);
    // False when any enabled group on the object or above it (up to one ignoring its parents) says no.
    static bool GroupAllowsInteraction(const GameObject& object);
    static bool GroupBlocksRaycasts(const GameObject& object);
};

}  // namespace engine
