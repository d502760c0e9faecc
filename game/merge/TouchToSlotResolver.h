#pragma once

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

namespace Merge {

class MergeSlot;

// Finds the slot a screen position means, allowing a touch to land a little outside the slot.
class TouchToSlotResolver {
public:
    static constexpr float DefaultInchesOutsideSlotLeeway = 0.2f;
    // inches; how far outside the nearest slot's on-screen area a touch still counts as on it
    static inline float InchesOutsideSlotLeeway = DefaultInchesOutsideSlotLeeway;

    // Only the slot whose position lies nearest the touch on screen is tried, so a farther slot
    // holding the touch is never chosen. False, with slot null, when it is too far or there is none.
    static bool TryGetSlotFromTouch(const engine::Camera& view, const glm::vec2& touchPosition,
                                    MergeSlot*& slot);
    static void Reset();
};

}  // namespace Merge
