#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
}

// Slides its object (or its UI rectangle's anchored position) between two positions along a curve.
class PositionTweener : public engine::Behaviour {
public:
    engine::Curve transitionCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool onUI = false;

    void Transition(const glm::vec3& from, const glm::vec3& to);
    bool IsSliding() const { return sliding; }

protected:
    void OnCreate() override;

private:
    engine::Routine Slide(glm::vec3 from, glm::vec3 to);
    void Place(const glm::vec3& position);

    engine::RoutineHandle running;
    bool sliding = false;
    engine::RectTransform* rect = nullptr;
};
