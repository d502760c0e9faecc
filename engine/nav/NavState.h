#pragma once

// Engine-internal: what NavMesh keeps for an engine (in its NavRegistry). Only the navigation sources
// include it.

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nav/NavBuild.h"
#include "engine/nav/NavMesh.h"

namespace engine {

struct NavMesh::State {
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Metres searched round a point to find the mesh under or near it: an agent's reach.
    static constexpr glm::vec3 kAgentSearch{2.0f, 4.0f, 2.0f};

    bool Nearest(const glm::vec3& point, const glm::vec3& halfExtents, dtPolyRef& ref,
                 glm::vec3& nearest) const;
    // The nearest point however far, searching ever wider.
    bool NearestAnywhere(const glm::vec3& point, dtPolyRef& ref, glm::vec3& nearest) const;
    // Puts an agent into the crowd at the mesh point nearest to it; false (warned once) when none is near.
    bool Join(NavMeshAgent& agent);
    void SendDestination(NavMeshAgent& agent);

    std::unique_ptr<NavMeshData> data;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    const NavMeshSurface* owner = nullptr;
    std::uint64_t generation = 0;  // grows with every new mesh
    std::int64_t tickedFrame = -1;
    std::vector<NavMeshAgent*> agents;
};

}  // namespace engine
