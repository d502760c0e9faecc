#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/ConcaveSearch.h"
#include "engine/physics/ShapeMath.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

struct MeshCollider::Triangles {
    btTriangleMesh mesh{true, false};
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

namespace {

// A scale this close to 0 on any axis flattens the mesh beyond what its triangles can be tested at.
constexpr float kFlatScale = 1e-6f;

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::OnCreate() {
    if (mesh) return;
    if (auto* renderer = GetComponent<MeshRenderer>()) mesh = renderer->mesh;
}

Collider::ShapeKey MeshCollider::CurrentKey() const {
    ShapeKey key;
    if (mesh) {
        key.source = mesh.get();
        key.sourceCounts = {mesh->VertexCount(), mesh->Indices().size()};
    }
    return key;
}

detail::BuiltShape MeshCollider::BuildShape(const glm::vec3& scale, bool sourceChanged) const {
    if (sourceChanged || !mesh) triangles.reset();
    if (!mesh || mesh->TriangleCount() == 0) return {};
    if (!triangles) {
        if (!mesh->Validate()) {
            Log::Error("The mesh collider of {} cannot use mesh '{}'", Name(), mesh->name);
            return {};
        }
        auto built = std::make_shared<Triangles>();
        const auto& positions = mesh->Positions();
        const auto& indices = mesh->Indices();
        built->mesh.preallocateVertices(static_cast<int>(positions.size()));
        built->mesh.preallocateIndices(static_cast<int>(indices.size()));
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            built->mesh.addTriangle(detail::ToBt(positions[indices[i]]),
                                    detail::ToBt(positions[indices[i + 1]]),
                                    detail::ToBt(positions[indices[i + 2]]));
        built->shape = std::make_unique<btBvhTriangleMeshShape>(&built->mesh, true);
        triangles = std::move(built);
    }
    const glm::vec3 size = glm::abs(scale);
    if (!(glm::min(size.x, glm::min(size.y, size.z)) > kFlatScale)) return {};
    if (Native().attached && !isTrigger) {
        // A body's solid mesh collides as its convex hull: the solver has no test for a moving
        // hollow mesh.
        auto hull = std::make_unique<btConvexHullShape>();
        for (const auto& position : mesh->Positions()) hull->addPoint(detail::ToBt(position * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return {std::move(hull), nullptr};
    }
    return {std::make_unique<btScaledBvhTriangleMeshShape>(triangles->shape.get(), detail::ToBt(scale)),
            triangles};
}

engine::Bounds MeshCollider::ComputeBounds(const Placement& placement) const {
    if (!mesh) return engine::Bounds(placement.position, glm::vec3(0.0f));
    const engine::Bounds& local = mesh->GetBounds();
    engine::Bounds bounds(placement.ToWorld(placement.scale * local.Min()), glm::vec3(0.0f));
    for (int corner = 1; corner < 8; ++corner) {
        glm::vec3 at((corner & 1) ? local.Max().x : local.Min().x,
                     (corner & 2) ? local.Max().y : local.Min().y,
                     (corner & 4) ? local.Max().z : local.Min().z);
        bounds.Encapsulate(placement.ToWorld(placement.scale * at));
    }
    return bounds;
}

bool MeshCollider::AcceptRayHit(const glm::vec3& direction, glm::vec3& normal) const {
    // The native test reports the triangle's own normal turned into the world but not scaled, and
    // from either side. Normals take the inverse scale; under a mirroring scale that keeps the front
    // on the side the renderer shows, as it flips its winding there too.
    const detail::ColliderNative& state = Native();
    const btMatrix3x3& basis = state.object.getWorldTransform().getBasis();
    const glm::vec3 local = detail::FromBt(basis.transpose() * detail::ToBt(normal));
    const glm::vec3 world = detail::FromBt(basis * detail::ToBt(glm::normalize(local / state.scale)));
    if (glm::dot(world, direction) >= 0.0f) return false;
    normal = world;
    return true;
}

glm::vec3 MeshCollider::ClosestPoint(const glm::vec3& point) const {
    Sync();
    const detail::ColliderNative& state = Native();
    const Placement placement = CurrentPlacement();
    if (!state.built.shape) return placement.position;
    if (!state.built.shape->isConcave()) {
        // A hull on a body: the nearest point of the mesh's own triangles, one by one.
        const glm::vec3 local = placement.ToLocal(point);
        const auto& positions = mesh->Positions();
        const auto& indices = mesh->Indices();
        detail::NearestTriangle nearest(local);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            btVector3 corners[3] = {detail::ToBt(positions[indices[i]] * placement.scale),
                                    detail::ToBt(positions[indices[i + 1]] * placement.scale),
                                    detail::ToBt(positions[indices[i + 2]] * placement.scale)};
            nearest.processTriangle(corners, 0, 0);
        }
        return std::isfinite(nearest.bestSquared) ? placement.ToWorld(nearest.best) : placement.position;
    }
    // Triangles come scaled but not turned or moved, so the search runs in the object's turned frame.
    glm::vec3 nearest;
    if (!detail::NearestOnConcave(static_cast<const btConcaveShape&>(*state.built.shape),
                                  placement.ToLocal(point), nearest))
        return placement.position;
    return placement.ToWorld(nearest);
}

}  // namespace engine
