/*
 * Declares a press effect in which each pointer handler picks a target scale and ScaleTo replaces
 * the running routine with one that eases toward it.
 */
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Button;
}

// Shrinks a button while it is held and springs it back when the pointer lifts or leaves.
class BouncyButton : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerExitHandler,
                     public engine::IPointerUpHandler {
public:
    // An absolute local scale, not a factor of the resting one: a button resting at 2 still
    // shrinks to 0.9.
    glm::vec3 pressedScale{0.9f, 0.9f, 1.0f};
    float scaleTime = 0.1f;  // seconds

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    glm::vec3 StartScale() const { return startScale; }

protected:
    void OnStart() override;

private:
    void ScaleTo(const glm::vec3& target);
    engine::Routine Scale(glm::vec3 target, float seconds);

    engine::Ref<engine::Button> myButton;
    engine::RoutineHandle runningScaleRoutine;
    glm::vec3 startScale{1.0f};
    // Keeps the resting scale from being read twice, as a second reading during a press would
    // store a shrunken one.
    bool started = false;
};
