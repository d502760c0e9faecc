#pragma once

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"

namespace engine {
class Camera;
}

namespace Zelk::General {

class TouchObjectHelper {
public:
    // Inches from the touch (screen pixels, origin bottom-left) to the nearest point of the screen
    // rectangle the object's world box covers; 0 on or inside it.
    static float GetDistanceInInchesToClosestPointOnBounds(const glm::vec2& touchPosition,
                                                           const engine::Camera& view,
                                                           const engine::Bounds& objectBounds);
};

}  // namespace Zelk::General
