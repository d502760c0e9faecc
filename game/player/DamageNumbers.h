#pragma once

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"

namespace Combat {

// Where a loss of health shows as a floating number: the amount lost and the world point it rises from.
// The damage-number pool lives in a folder above the attack targets, so it listens here while it
// exists; with nobody listening a loss shows no number and everything else about it goes on.
class DamageNumbers {
public:
    static inline engine::CallbackList<float, glm::vec3> ShowAction;

    static void Show(float amount, const glm::vec3& position) { ShowAction.Invoke(amount, position); }
    static void Reset() { ShowAction.Clear(); }
};

}  // namespace Combat
