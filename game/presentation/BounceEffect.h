#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

// Bobs its object up and down from where it started along a looping curve of unscaled time; on UI it
// moves the anchored position instead.
class BounceEffect : public engine::Behaviour {
public:
    bool onUI = false;
    float displacement = 0.25f;  // world units (canvas units on UI) at a curve value of 1
    engine::Curve animation;
    glm::vec3 startPosition{0.0f};
    bool shouldOffset = true;  // start at a random point of the curve, so neighbours do not bob in step
    engine::Ref<engine::RectTransform> rectTransform;
    float offset = 0.0f;  // seconds added to the time the curve is read at

    void UpdateRootPosition();
    void UpdateRootPosition(engine::GameObject* target);

protected:
    void OnCreate() override;
    void OnEnable() override { Place(); }
    void OnUpdate() override { Place(); }

private:
    void Place();
};
