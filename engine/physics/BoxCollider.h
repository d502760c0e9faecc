#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A box along its object's axes.
class BoxCollider : public Collider {
public:
    ColliderField<glm::vec3> center = glm::vec3(0.0f);  // in the object's space, before scaling
    ColliderField<glm::vec3> size = glm::vec3(1.0f);    // full size along the object's axes, before scaling

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

protected:
    ShapeKey CurrentKey() const override;
    detail::BuiltShape BuildShape(const glm::vec3& scale, bool sourceChanged) const override;
    glm::vec3 LocalCenter() const override { return center; }
    engine::Bounds ComputeBounds(const Placement& placement) const override;

private:
    // Half the size, scaled; negative or non-finite measures count as 0.
    glm::vec3 HalfExtents(const glm::vec3& scale) const;
};

}  // namespace engine
