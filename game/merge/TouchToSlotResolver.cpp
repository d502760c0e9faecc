/*
 * Finds a touched slot in two steps: the slot whose projected position is nearest in pixels, then
 * a check that the touch lies on its bounds or within the leeway in inches. The leeway is shared
 * by all callers until Reset restores the default.
 */
#include "game/merge/TouchToSlotResolver.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"
#include "game/merge/TouchObjectHelper.h"

namespace Merge {

void TouchToSlotResolver::Reset() {
    InchesOutsideSlotLeeway = DefaultInchesOutsideSlotLeeway;
}

bool TouchToSlotResolver::TryGetSlotFromTouch(const engine::Camera& view, const glm::vec2& touchPosition,
                                              MergeSlot*& slot) {
    // Cleared first, so the caller gets null whenever the result is false.
    slot = nullptr;
    MergeSlot* nearest = nullptr;
    float nearestPixels = std::numeric_limits<float>::infinity();
    for (const auto& each : MergeSlotManager::MergeSlots()) {
        MergeSlot* live = each.Get();
        if (!live) continue;
        glm::vec3 onScreen = view.WorldToScreenPoint(live->GetTransform().Position());
        float pixels = glm::length(glm::vec2(onScreen) - touchPosition);
        // Strictly nearer only: on a tie the earlier slot stays.
        if (pixels < nearestPixels) {
            nearest = live;
            nearestPixels = pixels;
        }
    }
    if (!nearest) return false;
    // Only the nearest slot is measured. If it is out of reach the touch misses, and no other slot
    // is tried.
    float inches = Zelk::General::TouchObjectHelper::GetDistanceInInchesToClosestPointOnBounds(
        touchPosition, view, nearest->GetBounds());
    // A touch exactly at the leeway still counts.
    if (inches > InchesOutsideSlotLeeway) return false;
    slot = nearest;
    return true;
}

}  // namespace Merge
