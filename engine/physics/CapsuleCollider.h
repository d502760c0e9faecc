#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A capsule: a cylinder with a half sphere on each end, along one of its object's axes.
class CapsuleCollider : public Collider {
public:
    ColliderField<glm::vec3> center = glm::vec3(0.0f);  // in the object's space, before scaling
    ColliderField<float> radius = 0.5f;  // before scaling; the larger scale of the two cross axes applies
    ColliderField<float> height =
        2.0f;                          // end to end, caps included, before scaling; never less than two radii
    ColliderField<int> direction = 1;  // the axis it runs along: 0 x, 1 y, 2 z

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

protected:
    ShapeKey CurrentKey() const override;
    detail::BuiltShape BuildShape(const glm::vec3& scale, bool sourceChanged) const override;
    glm::vec3 LocalCenter() const override { return center; }
    engine::Bounds ComputeBounds(const Placement& placement) const override;

private:
    struct Measures {
        int axis;
        float radius;     // scaled
        float halfSpine;  // scaled: from the centre to the middle of either cap
    };
    Measures Measure(const glm::vec3& scale) const;
    // The ends of the spine in the world.
    void Spine(const Placement& placement, const Measures& measures, glm::vec3& a, glm::vec3& b) const;
};

}  // namespace engine
