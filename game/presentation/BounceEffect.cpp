/*
 * Writes a stored root position plus a vertical offset from the curve at each update, so the
 * bounce does not build up over time. After something else moves the object, UpdateRootPosition
 * has to run, or the next Place puts it back.
 */
#include "game/presentation/BounceEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

void BounceEffect::OnCreate() {
    if (onUI && !rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    if (shouldOffset) offset = engine::Random::Global().Value();
    UpdateRootPosition();
}

void BounceEffect::UpdateRootPosition() {
    auto* rect = rectTransform.Get();
    // Called in the middle of a bounce, this takes the displaced position as the new root.
    startPosition = onUI && rect ? glm::vec3(rect->AnchoredPosition(), 0.0f) : GetTransform().LocalPosition();
}

void BounceEffect::UpdateRootPosition(engine::GameObject* target) {
    if (target) startPosition = target->GetTransform().Position();
}

void BounceEffect::Place() {
    // The engine's curves hold their end values; a bounce repeats over the curve's length instead.
    const auto& keys = animation.Keys();
    const float length = keys.empty() ? 0.0f : keys.back().time;
    float time = engine::Time::UnscaledTime() + offset;
    // A curve 2 seconds long read at 5.5 is evaluated at 1.5.
    if (length > 0.0f) time = std::fmod(time, length);
    const glm::vec3 at =
        startPosition + glm::vec3(0.0f, 1.0f, 0.0f) * displacement * animation.Evaluate(time);
    auto* rect = rectTransform.Get();
    if (onUI && rect)
        rect->SetAnchoredPosition(glm::vec2(at));
    else
        GetTransform().SetLocalPosition(at);
}
