#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch, as the receiving side sees it.
struct ContactPoint {
    glm::vec3 point{0.0f};    // world position, midway between the two surfaces
    glm::vec3 normal{0.0f};   // unit, pointing from the other collider into this one
    float separation = 0.0f;  // world units between the surfaces; negative while they overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What a collision call tells one side about the other.
class Collision {
public:
    Ref<Collider> collider;      // the other collider
    Ref<GameObject> gameObject;  // the other collider's object
    Ref<Rigidbody> rigidbody;    // the other collider's body; empty for a static collider
    // Deepest first; empty in an exit call.
    std::vector<ContactPoint> contacts;
    // The other side's velocity less this side's, at the first contact point (at the centres of mass in
    // an exit call); metres per second.
    glm::vec3 relativeVelocity{0.0f};

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    // The contact at an index; a zero contact when there is none.
    ContactPoint GetContact(int index) const;
};

}  // namespace engine
