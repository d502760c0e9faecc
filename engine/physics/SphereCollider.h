#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; under a non-uniform scale it takes the largest axis, so it stays round.
class SphereCollider : public Collider {
public:
    ColliderField<glm::vec3> center = glm::vec3(0.0f);  // in the object's space, before scaling
    ColliderField<float> radius = 0.5f;                 // before scaling

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

protected:
    ShapeKey CurrentKey() const override;
    detail::BuiltShape BuildShape(const glm::vec3& scale, bool sourceChanged) const override;
    glm::vec3 LocalCenter() const override { return center; }
    engine::Bounds ComputeBounds(const Placement& placement) const override;

private:
    float ScaledRadius(const glm::vec3& scale) const;
};

}  // namespace engine
