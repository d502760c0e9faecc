#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Scales its object by a value told through a hook (a transition's value): 0 hides, 1 is full size.
class ScaleByValue : public engine::Behaviour {
public:
    glm::vec3 fullScale{1.0f};

    void SetScale(float value) { GetTransform().SetLocalScale(fullScale * value); }
};
