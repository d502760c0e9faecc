/*
 * Each frame multiplies a small turn onto the right of the local rotation, which makes axis the
 * object's own.
 */
#include "presentation/Rotator.h"

#include "core/Quaternion.h"
#include "core/Time.h"
#include "core/Transform.h"

void Rotator::OnUpdate() {
    // A zero axis cannot be normalized, so it means no turning.
    if (glm::dot(axis, axis) == 0.0f) return;
    float seconds = useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    auto& transform = GetTransform();
    transform.SetLocalRotation(transform.LocalRotation() *
                               engine::AngleAxis(degreesPerSecond * seconds, glm::normalize(axis)));
}
