#pragma once

#include "engine/core/Transform.h"

// Placement helpers on transforms (global namespace, like other extensions).
class TransformExtensions {
public:
    // World position and rotation from the other object; local scale from the other's local scale, as
    // seen under the other's parent.
    static void SyncTo(engine::Transform& object, const engine::Transform& other);
    static void SetPosX(engine::Transform& object, float value);
    static void SetPosY(engine::Transform& object, float value);
    static void SetPosZ(engine::Transform& object, float value);
};

namespace Zelk::General {

class ChangeObjectLayer {
public:
    // The object and all its descendants, active or not.
    static void ChangeLayer(engine::GameObject& object, int layer);
};

}  // namespace Zelk::General
