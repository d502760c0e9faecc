/*
 * Moves an object by a coroutine that samples the curve once a frame and writes the position
 * through Place, with sliding marking whether one is under way.
 */
#include "game/presentation/PositionTweener.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

void PositionTweener::OnCreate() {
    if (onUI) rect = GetComponent<engine::RectTransform>();
}

void PositionTweener::Transition(const glm::vec3& from, const glm::vec3& to) {
    // Two slides running together would both write the position each frame.
    if (sliding) StopRoutine(running);
    running = StartRoutine(Slide(from, to));
}

void PositionTweener::Place(const glm::vec3& position) {
    if (onUI && rect)
        rect->SetAnchoredPosition(glm::vec2(position));
    else
        GetTransform().SetPosition(position);
}

// The end points are taken by value because the coroutine outlives the call to Transition, whose
// references may be gone by the next frame.
engine::Routine PositionTweener::Slide(glm::vec3 from, glm::vec3 to) {
    sliding = true;
    const auto& keys = transitionCurve.Keys();
    const float end = keys.empty() ? 0.0f : keys.back().time;
    for (float t = 0.0f; t < end; t += engine::Time::DeltaTime()) {
        Place(from + (to - from) * std::clamp(transitionCurve.Evaluate(t), 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    // Lands exactly on the target whatever the curve's last value or the last frame's length; an
    // empty curve comes straight here.
    Place(to);
    sliding = false;
}
