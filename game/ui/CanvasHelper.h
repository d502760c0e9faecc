#pragma once

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace Zelk::General {

class CanvasHelper {
public:
    // Where on the canvas a world point shows as the world camera sees it: screen pixels for an
    // overlay canvas (its depth the canvas's), world units on the canvas's plane otherwise. A point
    // behind the camera comes out mirrored through the view's centre, so it still lies on the side
    // the point is on.
    static glm::vec3 ConvertWorldToRelativeCanvasPosition(const engine::Camera& worldCamera,
                                                          const glm::vec3& worldPosition,
                                                          engine::Canvas& canvas);
};

}  // namespace Zelk::General

class RectTransformExtensions {
public:
    // The screen-space box (pixels) a UI rectangle covers: centred between its bottom-left and top-right
    // corners (depth 0 when flattenZ), one unit deep.
    static engine::Bounds GetScreenBounds(engine::RectTransform& rectangle, engine::Canvas& canvas,
                                          bool flattenZ);
};
