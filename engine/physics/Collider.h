#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstddef>
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/physics/ColliderField.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct BuiltShape;
struct ColliderAccess;
struct ColliderNative;
}  // namespace detail

// A collision shape on a scene object. It follows the object's world position, rotation and scale, and
// is part of its scene's physics world while it is enabled and its object is active. Its layer is its
// object's layer.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger is a volume that contacts pass through; ray casts and overlap queries never find it.
    ColliderField<bool> isTrigger = false;

    // The world-space box around the shape, as placed now. Works while disabled as well.
    engine::Bounds Bounds() const;
    // The point of the shape nearest to a world point: the point itself when it lies inside a box,
    // sphere or capsule. A mesh has no inside, so it gives the nearest point of its surface.
    virtual glm::vec3 ClosestPoint(const glm::vec3& point) const = 0;

    // The world this collider is part of; null while it is disabled or its object is inactive.
    PhysicsWorld* World() const { return world; }
    // The body it moves with: an enabled Rigidbody on its object or on the nearest ancestor that has
    // one; null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // Whether the simulation leaves the shape alone between touches: a static collider always, a
    // trigger riding on a body while the body sleeps, a body's solid shape while the body sleeps.
    bool IsSleeping() const;
    // Rebuilds the shape at the next sync, for changes the collider cannot see (a mesh edited in place).
    void RefreshShape();

    // Where the shape sits: its object's world position and rotation, and the object's lossy scale.
    struct Placement {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};

        glm::vec3 ToWorld(const glm::vec3& local) const { return position + rotation * local; }
        glm::vec3 ToLocal(const glm::vec3& world) const {
            return glm::conjugate(rotation) * (world - position);
        }
    };
    Placement CurrentPlacement() const;

    // What the shape is built from; the shape is rebuilt when this changes.
    struct ShapeKey {
        std::array<float, 8> values{};
        const void* source = nullptr;  // the data the shape copies (a mesh)
        std::array<std::size_t, 2> sourceCounts{};
    };

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual ShapeKey CurrentKey() const = 0;
    // The shape with the scale applied to its measures (sizes, radii); an empty shape when there is
    // nothing to collide with (a mesh collider without a mesh). sourceChanged is set when the key's
    // source changed or a refresh was asked for.
    virtual detail::BuiltShape BuildShape(const glm::vec3& scale, bool sourceChanged) const = 0;
    // The shape's centre in the object's space, before scaling.
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }
    virtual engine::Bounds ComputeBounds(const Placement& placement) const = 0;
    // Whether a hit found by the native ray test counts, given the ray's direction and the world normal
    // found (which may be corrected in place).
    virtual bool AcceptRayHit(const glm::vec3& /*direction*/, glm::vec3& /*normal*/) const { return true; }

    // Brings the native shape (and, in a world, its placement) up to date; true when anything changed.
    bool Sync() const;
    // Whether the measures or the scale changed since the shape was built.
    bool ShapeOutdated(const glm::vec3& scale) const;
    void RebuildShape(const glm::vec3& scale) const;
    detail::ColliderNative& Native() const { return *native; }

private:
    friend class PhysicsWorld;
    friend struct detail::ColliderAccess;

    // What the native shape was last brought up to date with. Kept beside the fields it is compared
    // with, as every sync of an unchanged collider reads it.
    struct Synced {
        glm::mat4 matrix{0.0f};  // the object's world matrix
        ShapeKey key;
        int layer = -1;
        bool trigger = false;
        bool valid = false;                   // false until the first sync, and after RefreshShape
        const Rigidbody* attached = nullptr;  // the body the shape was built for (a body takes hulls)
    };

    mutable Synced synced;
    std::unique_ptr<detail::ColliderNative> native;
    PhysicsWorld* world = nullptr;
    std::size_t worldSlot = 0;  // place in the world's collider list
};

}  // namespace engine
