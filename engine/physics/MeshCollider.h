#pragma once

#include <glm/glm.hpp>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

// A fixed triangle mesh, for ground and scenery. Ray casts hit the side its triangles face, the side
// cross(b - a, c - a) points to in the mesh; under a mirroring scale that stays the side the renderer
// shows. Without a mesh it has no shape and is never hit; when created without one it takes its
// object's MeshRenderer mesh. A mesh edited in place needs RefreshShape().
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    ColliderField<std::shared_ptr<Mesh>> mesh;

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

protected:
    void OnCreate() override;

    ShapeKey CurrentKey() const override;
    detail::BuiltShape BuildShape(const glm::vec3& scale, bool sourceChanged) const override;
    engine::Bounds ComputeBounds(const Placement& placement) const override;
    bool AcceptRayHit(const glm::vec3& direction, glm::vec3& normal) const override;

private:
    struct Triangles;
    // Built from the mesh when it changes; a scale change keeps them and only rescales.
    mutable std::shared_ptr<Triangles> triangles;
};

}  // namespace engine
