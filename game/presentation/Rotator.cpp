/*
 * Adds a small turn to the local rotation on each update, sized by the frame's time so that the
 * speed does not depend on the frame rate.
 */
#include "game/presentation/Rotator.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Rotator::OnUpdate() {
    // A zero axis has no direction, and normalising it would divide by zero.
    if (glm::dot(axis, axis) == 0.0f) return;
    float seconds = useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    auto& transform = GetTransform();
    transform.SetLocalRotation(transform.LocalRotation() *
                               engine::AngleAxis(degreesPerSecond * seconds, glm::normalize(axis)));
}
