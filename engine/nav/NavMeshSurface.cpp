/*
 * Gathers the triangles of a surface's hierarchy, plus boxes for obstacles, and turns them into
 * the navigation mesh that agents walk on. Creation takes a baked file when one can be read and
 * otherwise goes on to a build. Both ways end in NavMesh::Install with this surface as the owner,
 * and destruction clears by the same pointer. Baking is a normal build followed by a save of the
 * mesh then in use.
 */
#include "engine/nav/NavMeshSurface.h"

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void NavMeshSurface::OnCreate() {
    // A mesh that loads returns before buildOnCreate is looked at, so a baked mesh is installed
    // even when building at creation is off.
    if (!bakedNavMesh.empty()) {
        const auto started = std::chrono::steady_clock::now();
        std::string error;
        // The resources folder as the engine finds it, also when its settings name none (tests, tools).
        const std::string file = (Resources::Root() / bakedNavMesh).string();
        if (auto loaded = NavMeshData::Load(file, error)) {
            // The time taken to load counts as the build time here, so LastBuildMilliseconds also
            // answers for a baked mesh.
            lastBuildMilliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            NavMesh::Install(std::move(loaded), this);
            return;
        }
        Log::Warning("The baked navigation mesh '{}' of {} could not be read ({}); it is built instead",
                     bakedNavMesh, Name(), error);
    }
    if (buildOnCreate) BuildNavMesh();
}

bool NavMeshSurface::BakeTo(const std::string& file) {
    if (!BuildNavMesh()) return false;
    std::string error;
    // BuildNavMesh has moved its result into the navigation state, so the data is read back from
    // there. If there is no state or no data, Save is not called and the logged error text stays
    // empty.
    if (NavMesh::State* state = NavMesh::Current(); state && state->data && state->data->Save(file, error))
        return true;
    Log::Error("The navigation mesh of {} could not be written to {}: {}", Name(), file, error);
    return false;
}

void NavMeshSurface::OnDestroy() {
    NavMesh::Clear(this);
}

void NavMeshSurface::CollectGeometry(NavGeometry& geometry) const {
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>()) {
        const GameObject& object = renderer->GetGameObject();
        // An object's collider speaks for its ground when it has one; it is gathered below.
        if (auto* collider = object.GetComponent<MeshCollider>(); collider && collider->mesh) continue;
        if (!layerMask.Contains(object.Layer()) || !renderer->mesh ||
            object.GetComponentInParent<Rigidbody>())
            continue;
        geometry.Add(renderer->mesh->Positions(), renderer->mesh->Indices(),
                     object.GetTransform().LocalToWorldMatrix());
    }
    for (MeshCollider* collider : GetComponentsInChildren<MeshCollider>()) {
        const GameObject& object = collider->GetGameObject();
        // A collider that is switched off or a trigger adds nothing, and its object's renderer
        // does not step in for it: the loop above already passed over every object whose
        // MeshCollider has a mesh.
        if (!collider->IsActiveAndEnabled() || collider->isTrigger || !collider->mesh ||
            !layerMask.Contains(object.Layer()) || object.GetComponentInParent<Rigidbody>())
            continue;
        geometry.Add(collider->mesh->Positions(), collider->mesh->Indices(),
                     object.GetTransform().LocalToWorldMatrix());
    }
    // The default mask is empty, which spares the walk over the whole scene below.
    if (obstacleLayers.bits == 0) return;
    for (GameObject* root : GetGameObject().GetScene().RootObjects())
        for (Collider* collider : root->GetComponentsInChildren<Collider>(false)) {
            const GameObject& object = collider->GetGameObject();
            if (collider->isTrigger || !obstacleLayers.Contains(object.Layer()) ||
                object.GetComponentInParent<Rigidbody>())
                continue;
            // These are world bounds along the world's axes, so a turned shape blocks more than it
            // fills: a box 2 m by 2 m turned 45 degrees about y takes up about 2.83 m by 2.83 m.
            const Bounds box = collider->Bounds();
            const glm::vec3 lo = box.Min(), hi = box.Max();
            // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so
            // corner i + 4 lies above corner i. The index table relies on this order.
            const std::vector<glm::vec3> corners = {
                {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
            // The box's six faces, two triangles each.
            static const std::vector<std::uint32_t> faces = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7,
                                                             0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5,
                                                             2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
            // The corners are already in world space, hence the identity matrix where the meshes
            // above pass their object's.
            geometry.Add(corners, faces, glm::mat4(1.0f));
        }
}

bool NavMeshSurface::BuildNavMesh() {
    const auto started = std::chrono::steady_clock::now();
    NavGeometry geometry;
    CollectGeometry(geometry);
    NavBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentMaxClimb = agentMaxClimb;
    settings.agentMaxSlope = agentMaxSlope;
    settings.cellSize = cellSize;
    std::string error;
    auto built = BuildNavMeshData(geometry, settings, error);
    lastBuildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!built) {
        Log::Error("The navigation mesh of {} was not built: {}; agents stand still", Name(), error);
        // Installing null replaces the mesh in use, so a failed build does not leave agents on the
        // earlier one.
        NavMesh::Install(nullptr, this);
        return false;
    }
    // The polygon count has to be read before the move below leaves built empty.
    Log::Info("The navigation mesh of {} has {} polygons, built in {:.1f} ms", Name(), built->polygonCount,
              lastBuildMilliseconds);
    NavMesh::Install(std::move(built), this);
    return true;
}

}  // namespace engine
