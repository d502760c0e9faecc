/*
 * Holds an agent's wishes (its destination, whether it is stopped, whether it has arrived) and
 * passes them to the crowd in the shared navigation state. Enabling lists the agent, and updates
 * drive the common Tick, which joins it to the crowd and moves it. The flags outlive a crowd slot,
 * so calls made before joining take effect once Tick has joined the agent. Queries read the live
 * crowd agent and return neutral values when there is none.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavState.h"

namespace engine {

namespace {

// The one gate to the crowd's data: it returns null unless the index was given out by the present
// crowd and its slot is in use.
const dtCrowdAgent* CrowdAgentOf(const NavMesh::State* state, int index, std::uint64_t generation) {
    if (!state || !state->crowd || index < 0 || generation != state->generation) return nullptr;
    const dtCrowdAgent* agent = state->crowd->getAgent(index);
    return agent && agent->active ? agent : nullptr;
}

}  // namespace

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    NavMesh::RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    NavMesh::AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    NavMesh::RemoveAgent(*this);
}

void NavMeshAgent::OnUpdate() {
    NavMesh::Tick();
}

// Returns false without touching the current destination when target isn't finite or no mesh point
// is found. A stopped agent accepts the destination and heads there once released.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!std::isfinite(target.x + target.y + target.z)) return false;
    NavMesh::State* state = NavMesh::Current();
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!state || !state->NearestAnywhere(target, ref, nearest)) return false;
    destination = target;
    hasDestination = true;
    destinationSent = false;
    arrived = false;
    // Sent at once when the agent is in the crowd; otherwise destinationSent stays false and Tick
    // sends it after joining.
    if (!stopped && CrowdAgentOf(state, crowdIndex, generation)) state->SendDestination(*this);
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination = false;
    destinationSent = false;
    arrived = false;
    NavMesh::State* state = NavMesh::Current();
    if (CrowdAgentOf(state, crowdIndex, generation)) state->crowd->resetMoveTarget(crowdIndex);
}

// The destination survives a stop. Outside the crowd only the flag changes, and Tick acts on it
// later.
void NavMeshAgent::SetIsStopped(bool value) {
    if (stopped == value) return;
    stopped = value;
    NavMesh::State* state = NavMesh::Current();
    if (!CrowdAgentOf(state, crowdIndex, generation)) return;
    if (stopped) {
        const float still[3] = {0, 0, 0};
        state->crowd->requestMoveVelocity(crowdIndex, still);
        // The velocity request displaced the crowd's target, so it has to be sent again on
        // release.
        destinationSent = false;
    } else if (hasDestination) {
        state->SendDestination(*this);
    }
}

glm::vec3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* agent = CrowdAgentOf(NavMesh::Current(), crowdIndex, generation);
    return agent ? glm::vec3(agent->vel[0], agent->vel[1], agent->vel[2]) : glm::vec3(0.0f);
}

// True from the moment a destination is set until the crowd has a path for it, including the time
// before it has been sent.
bool NavMeshAgent::PathPending() const {
    const dtCrowdAgent* agent = CrowdAgentOf(NavMesh::Current(), crowdIndex, generation);
    if (!agent || !hasDestination || stopped || arrived) return false;
    return agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH || !destinationSent;
}

bool NavMeshAgent::HasPath() const {
    const dtCrowdAgent* agent = CrowdAgentOf(NavMesh::Current(), crowdIndex, generation);
    if (!agent || !hasDestination) return false;
    // Arriving and stopping both swap the crowd's target for a zero velocity, so the target state
    // alone would wrongly say the path is gone.
    return arrived || stopped || agent->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Length along the path's corners, not the straight line. It is infinity while the path is
// pending, which keeps Tick from seeing an early arrival, and 0 with no destination, so 0 alone
// doesn't prove arrival.
float NavMeshAgent::RemainingDistance() const {
    const NavMesh::State* state = NavMesh::Current();
    const dtCrowdAgent* agent = CrowdAgentOf(state, crowdIndex, generation);
    if (!agent || !hasDestination) return 0.0f;
    if (PathPending()) return std::numeric_limits<float>::infinity();
    const dtPathCorridor& corridor = agent->corridor;
    if (corridor.getPathCount() == 0) return 0.0f;
    constexpr int kMaxCorners = 256;
    float points[kMaxCorners * 3];
    int count = 0;
    state->query->findStraightPath(agent->npos, corridor.getTarget(), corridor.getPath(),
                                   corridor.getPathCount(), points, nullptr, nullptr, &count, kMaxCorners);
    float total = 0.0f;
    glm::vec3 previous(agent->npos[0], agent->npos[1], agent->npos[2]);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 corner(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
        // Legs of 5 m and 6 m add up to 11; the first corner is the agent's own position and adds
        // nothing.
        total += glm::length(corner - previous);
        previous = corner;
    }
    return total;
}

// Looks for the mesh point before changing anything, so a failed search leaves the agent and its
// destination as they were. Success drops the destination.
bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavMesh::State* state = NavMesh::Current();
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!state || !state->Nearest(position, NavMesh::State::kAgentSearch, ref, nearest)) return false;
    if (CrowdAgentOf(state, crowdIndex, generation)) state->crowd->removeAgent(crowdIndex);
    crowdIndex = -1;
    hasDestination = false;
    destinationSent = false;
    arrived = false;
    // Must come before Join, which reads its starting point from the transform.
    GetTransform().SetPosition(nearest);
    return state->Join(*this);
}

}  // namespace engine
