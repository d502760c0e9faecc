/*
 * Describes the two navigation components to the type registry, tying each name that data may use
 * to a member pointer. Fields expose settings and operations expose calls; running state such as
 * an agent's crowd index is not registered.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterNavTypes(TypeRegistry& registry) {
    // BakeTo and CollectGeometry are not registered, so of the surface's own methods only
    // BuildNavMesh can be called by name. The strings are separate from the members: renaming a
    // member leaves the name in data as it was.
    registry.Class<NavMeshSurface>("NavMeshSurface")
        .Base<Component>()
        .Field("layerMask", &NavMeshSurface::layerMask)
        .Field("obstacleLayers", &NavMeshSurface::obstacleLayers)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("buildOnCreate", &NavMeshSurface::buildOnCreate)
        .Field("bakedNavMesh", &NavMeshSurface::bakedNavMesh)
        .Operation("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
    // SetDestination and Warp, which take a position, are left to code.
    registry.Class<NavMeshAgent>("NavMeshAgent")
        .Base<Component>()
        .Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("avoidance", &NavMeshAgent::avoidance)
        .Operation("SetIsStopped", &NavMeshAgent::SetIsStopped)
        .Operation("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace engine
