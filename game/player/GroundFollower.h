#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Keeps its object standing on the floor below it: the movement steps over the ground's rises and
// dips, which the joystick walk (flat, along the parent's plane) does not see.
class GroundFollower : public engine::Behaviour {
public:
    int floorLayer = 10;
    float probeHeight = 3.0f;  // world units above the object the downward ray starts from
    float maxDrop = 8.0f;      // world units below the object it looks

protected:
    void OnLateUpdate() override;
};

// Which layer pairs make no contacts in this scene, set when the scene starts.
class LayerCollisionSetup : public engine::Behaviour {
public:
    std::vector<glm::vec2> ignoredPairs;  // layer numbers, two to a pair

protected:
    void OnCreate() override;
};
