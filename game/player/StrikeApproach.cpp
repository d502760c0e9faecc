/*
 * Each update moves a standing character toward the attack controller's current target until the
 * gap to the target's nearest solid shape is down to reach. The gap is measured to the collider
 * surface, while the direction comes from the two objects' positions; both are flattened to the
 * horizontal plane. The target and gap are read anew every time, so nothing has to be reset when
 * either changes.
 */
#include "game/player/StrikeApproach.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/player/AttackController.h"
#include "game/player/AttackableComponent.h"
#include "game/player/CharacterMotor.h"
#include "game/player/PlayerController.h"

namespace {
constexpr float kFar = 1e9f;  // world units: no solid shape to step toward
}

float StrikeApproach::SurfaceDistance(const AttackableComponent& target) const {
    const glm::vec3 at = GetTransform().Position();
    float nearest = kFar;
    for (auto* collider : target.GetGameObject().GetComponentsInChildren<engine::Collider>(false)) {
        if (collider->isTrigger || !collider->Enabled()) continue;
        // Measured at the shape's own height, so a low bush and a tall trunk count alike.
        const glm::vec3 probe(at.x, collider->Bounds().center.y, at.z);
        glm::vec3 gap = collider->ClosestPoint(probe) - probe;
        gap.y = 0.0f;
        nearest = std::min(nearest, glm::length(gap));
    }
    return nearest;
}

void StrikeApproach::OnUpdate() {
    auto* attack = attackController.Get();
    auto* walker = motor.Get();
    if (!attack || !walker) return;
    if (auto* character = player.Get(); character && character->Moving()) return;
    auto* target = attack->CurrentTarget();
    if (!target) return;
    const float gap = SurfaceDistance(*target);
    if (gap >= kFar || gap <= reach) return;
    glm::vec3 toward = target->GetTransform().Position() - GetTransform().Position();
    toward.y = 0.0f;
    const float length = glm::length(toward);
    // Positions that coincide horizontally give no direction, and dividing by that length would
    // produce invalid numbers.
    if (length < 1e-5f) return;
    // The cap ends the step exactly at reach: with a gap of 1.20 and a reach of 1.15, a 0.025
    // second frame would allow 0.0625 but only 0.05 is moved.
    const float step = std::min(speed * engine::Time::DeltaTime(), gap - reach);
    walker->Move(toward / length * step);
}
