#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Layers.h"

namespace engine {

struct NavGeometry;

// Builds the scene's navigation mesh from the walkable geometry below it: the meshes of the mesh
// colliders (and, where an object has none, of the mesh renderers) on its object and descendants
// whose layer is in layerMask. Shapes that ride on a body move, so they are left out. It builds when
// it is created (the scene load) unless buildOnCreate is off; a new build replaces the mesh in use.
class NavMeshSurface : public Component {
public:
    LayerMask layerMask = LayerMask::Everything();
    // Colliders anywhere in the scene on these layers stand in the mesh as their boxes, enabled or
    // not (a spent generator's is off until it grows back), so what comes and goes never lands on a
    // path. Triggers and what rides on a body are left out, as are inactive objects.
    LayerMask obstacleLayers = LayerMask::Nothing();
    float agentRadius = 0.5f;     // metres
    float agentHeight = 2.0f;     // metres
    float agentMaxClimb = 0.4f;   // metres
    float agentMaxSlope = 45.0f;  // degrees
    // Metres per grid cell; 0 picks a third of the agent radius. Finer is slower to build.
    float cellSize = 0.0f;
    bool buildOnCreate = true;
    // A mesh baked earlier (by tools/bake-navmesh), as a path in the resources folder. When set, it is
    // loaded instead of built at creation; a file that cannot be read is logged and the mesh is built.
    std::string bakedNavMesh;

    // Builds now; false, with an error logged, when there is nothing walkable (agents then stand).
    bool BuildNavMesh();
    // Milliseconds the last build took.
    double LastBuildMilliseconds() const { return lastBuildMilliseconds; }
    // Builds, then writes the mesh to the file for bakedNavMesh to name; false, logged, on failure.
    bool BakeTo(const std::string& file);
    // The triangles BuildNavMesh would use.
    void CollectGeometry(NavGeometry& geometry) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    double lastBuildMilliseconds = 0.0;
};

}  // namespace engine
