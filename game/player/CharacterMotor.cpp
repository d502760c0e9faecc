#include "game/player/CharacterMotor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace {
// A blocked move slides along the surface it met; a corner takes a second slide, and a third finds
// the pocket it ends in.
constexpr int kSlides = 3;
constexpr float kSmallest = 1e-5f;  // world units of motion worth sweeping

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}
}  // namespace

glm::vec3 CharacterMotor::SweepCentre(const glm::vec3& feet) const {
    // The sphere swept sits just above the step height, so lower things pass beneath it.
    return feet + glm::vec3(0.0f, stepOffset + radius, 0.0f);
}

// The sweep does not see what the capsule already overlaps (something that moved into it, or a
// scene that starts it inside a rock), so whatever overlaps is pushed out of sideways first.
glm::vec3 CharacterMotor::PushOut(glm::vec3 feet) const {
    const glm::vec3 centre = SweepCentre(feet);
    for (auto* collider : engine::Physics::OverlapSphere(centre, radius, blockingLayers)) {
        if (collider->isTrigger) continue;
        glm::vec3 away = Flat(centre - collider->ClosestPoint(centre));
        float distance = glm::length(away);
        if (distance < kSmallest) {
            // The centre is inside the shape: leave away from the middle of its box.
            away = Flat(centre - collider->Bounds().center);
            distance = glm::length(away);
            if (distance < kSmallest) continue;
            const glm::vec3 half = collider->Bounds().extents;
            feet += away / distance * (std::max(half.x, half.z) + radius + skinWidth);
            continue;
        }
        if (distance < radius + skinWidth) feet += away / distance * (radius + skinWidth - distance);
    }
    return feet;
}

bool CharacterMotor::Move(const glm::vec3& motion) {
    auto& transform = GetTransform();
    glm::vec3 feet = PushOut(transform.Position());
    glm::vec3 remaining = Flat(motion);
    blocked = false;
    for (int slide = 0; slide < kSlides; ++slide) {
        const float length = glm::length(remaining);
        if (length < kSmallest) break;
        const glm::vec3 direction = remaining / length;
        engine::RaycastHit hit;
        const engine::Ray ray(SweepCentre(feet), direction);
        if (!engine::Physics::SphereCast(ray, radius, hit, length + skinWidth, blockingLayers)) {
            feet += remaining;
            break;
        }
        blocked = true;
        const float travel = std::max(0.0f, hit.distance - skinWidth);
        feet += direction * travel;
        glm::vec3 normal = Flat(hit.normal);
        const float normalLength = glm::length(normal);
        if (normalLength < kSmallest) break;
        normal /= normalLength;
        remaining -= direction * travel;
        remaining -= normal * glm::dot(remaining, normal);
    }
    transform.SetPosition(feet);
    return blocked;
}
