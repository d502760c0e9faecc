#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Turns its object steadily about a local axis: spinning pickups, previews and scenery.
class Rotator : public engine::Behaviour {
public:
    glm::vec3 axis{0, 1, 0};
    float degreesPerSecond = 45.0f;
    bool useUnscaledTime = false;  // keeps turning while the game is paused (menus, previews)

protected:
    void OnUpdate() override;
};
