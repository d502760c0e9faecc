#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class GameObject;
class Transform;

// Where a ray cast (or a sphere cast) met a collider.
struct RaycastHit {
    glm::vec3 point{0.0f};   // world point on the collider's surface
    glm::vec3 normal{0.0f};  // unit surface normal at the point, facing back along the ray
    float distance =
        0.0f;  // world units from the ray's origin to the point (a sphere cast: its centre's travel)
    Ref<Collider> collider;

    // The hit collider's object and its transform; null once the collider is gone.
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
};

}  // namespace engine
