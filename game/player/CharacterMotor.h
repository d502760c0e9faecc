#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Layers.h"

// Moves its object over the ground as a walking body would: an upright capsule swept through the
// physics world that stops at what it meets and slides along it, and steps over what is lower than
// its step height (the ground itself is left to the ground follower). Only the horizontal part of a
// move is taken; the height is the ground's.
class CharacterMotor : public engine::Behaviour {
public:
    float radius = 0.35f;     // world units
    float stepOffset = 0.3f;  // world units of rise walked over rather than stopped at
    float skinWidth = 0.03f;  // world units kept between the capsule and what it touches
    engine::LayerMask blockingLayers = engine::LayerMask::Nothing();

    // Moves by the horizontal part of the motion, stopping at and sliding along what blocks it.
    // True when something blocked part of it.
    bool Move(const glm::vec3& motion);
    // Whether the last move was blocked.
    bool Blocked() const { return blocked; }

private:
    glm::vec3 SweepCentre(const glm::vec3& feet) const;
    glm::vec3 PushOut(glm::vec3 feet) const;

    bool blocked = false;
};
