/*
 * Answers questions about the current engine's navigation mesh and moves a Detour crowd of agents
 * over it. The engine's registry holds one shared State with the mesh data, the query, the crowd
 * and the list of agents. Install replaces the first three together and raises a generation
 * number, which shows that crowd indices handed out earlier are stale. Queries snap their points
 * to the mesh through Nearest or NearestAnywhere before asking Detour. Tick joins listed agents to
 * the crowd, sends their destinations, advances the crowd once and copies the results back to
 * their transforms.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavRegistry.h"
#include "engine/nav/NavState.h"

namespace engine {

namespace {

// The current engine's; none when no engine is running.
NavMesh::State* Live() {
    // TryCurrent lets this run with no engine, so an agent destroyed after its engine can still
    // call RemoveAgent, which then returns early.
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Navigation().state.get() : nullptr;
}

// Size of the crowd's agent pool; an agent beyond it gets no index in Join and stays where it is.
constexpr int kMaxAgents = 256;
constexpr float kMaxAgentRadius = 4.0f;  // metres
constexpr int kMaxPath = 512;            // polygons in one path

}  // namespace

NavMesh::State::State() = default;

// The body runs before the members are destroyed, so the mesh held by data still exists while the
// crowd and the query that point into it are freed.
NavMesh::State::~State() {
    if (crowd) dtFreeCrowd(crowd);
    if (query) dtFreeNavMeshQuery(query);
}

// Looks only inside the box of halfExtents around point. ref and nearest are meaningful only when
// this returns true.
bool NavMesh::State::Nearest(const glm::vec3& point, const glm::vec3& halfExtents, dtPolyRef& ref,
                             glm::vec3& nearest) const {
    if (!query) return false;
    ref = 0;
    float found[3] = {point.x, point.y, point.z};
    // Detour reports success even when the box holds no polygon and leaves ref at 0, so both the
    // status and ref have to be checked.
    if (dtStatusFailed(query->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, found)) || !ref)
        return false;
    nearest = {found[0], found[1], found[2]};
    return true;
}

NavRegistry::NavRegistry() = default;
NavRegistry::~NavRegistry() = default;

NavMesh::State* NavMesh::Current() {
    return Live();
}

// Unlike Current, this creates the state on first use, so agents can register before a mesh is
// installed.
NavMesh::State& NavMesh::Ensure() {
    auto& state = Engine::Current().Navigation().state;
    if (!state) state = std::make_unique<State>();
    return *state;
}

// Takes ownership of data; null leaves the state without a mesh, query or crowd. The agents stay
// listed, so a later Tick joins them to the new crowd and sends their destinations again.
void NavMesh::Install(std::unique_ptr<NavMeshData> data, NavMeshSurface* owner) {
    State& state = Ensure();
    // These indices name slots in the crowd about to be freed; -1 marks each agent as outside a
    // crowd.
    for (NavMeshAgent* agent : state.agents) agent->crowdIndex = -1;
    if (state.crowd) dtFreeCrowd(state.crowd);
    if (state.query) dtFreeNavMeshQuery(state.query);
    state.crowd = nullptr;
    state.query = nullptr;
    // Assigned only after the crowd and query are gone, because it destroys the old mesh they
    // point into.
    state.data = std::move(data);
    state.owner = owner;
    ++state.generation;
    if (!state.data) return;
    state.query = dtAllocNavMeshQuery();
    state.query->init(state.data->mesh, 2048);
    state.crowd = dtAllocCrowd();
    state.crowd->init(kMaxAgents, kMaxAgentRadius, state.data->mesh);
    // Avoidance as a crowd of a few dozen on a phone can afford: a medium sampling of velocities.
    dtObstacleAvoidanceParams avoidance;
    // Copying the crowd's own set first keeps its values for the fields not changed below. Set 0
    // is the one ParamsOf selects for each agent through obstacleAvoidanceType.
    std::memcpy(&avoidance, state.crowd->getObstacleAvoidanceParams(0), sizeof(avoidance));
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    state.crowd->setObstacleAvoidanceParams(0, &avoidance);
}

// The owner check keeps a surface that goes away late from removing a mesh that another surface
// has installed since.
void NavMesh::Clear(const NavMeshSurface* owner) {
    State* state = Current();
    if (!state || state->owner != owner) return;
    Install(nullptr, nullptr);
}

bool NavMesh::HasNavMesh() {
    const State* state = Current();
    return state && state->data;
}

int NavMesh::PolygonCount() {
    const State* state = Current();
    return state && state->data ? state->data->polygonCount : 0;
}

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance) {
    hit = {};
    const State* state = Current();
    // A NaN or infinity in one coordinate makes the whole sum non-finite, so a single test covers
    // all three. The negated comparison also turns away a NaN maxDistance.
    if (!state || !state->query || !(maxDistance >= 0.0f) || !std::isfinite(source.x + source.y + source.z))
        return false;
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!state->Nearest(source, glm::vec3(maxDistance), ref, nearest)) return false;
    const float distance = glm::length(nearest - source);
    // The search box reaches further at its corners than maxDistance. With a maxDistance of 2, a
    // point offset by 1.5 in both x and z lies in the box but is about 2.12 away, so it is refused
    // here.
    if (distance > maxDistance) return false;
    hit = {nearest, glm::vec3(0.0f), distance, true};
    return true;
}

// hit is also filled when nothing blocks the way, with hit.hit false. If there is no mesh near
// source, the result is false as well, but hit keeps its defaults.
bool NavMesh::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit) {
    hit = {};
    const State* state = Current();
    if (!state || !state->query) return false;
    dtPolyRef start = 0;
    glm::vec3 from;
    if (!state->Nearest(source, State::kAgentSearch, start, from)) return false;
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    dtPolyRef visited[kMaxPath];
    int visitedCount = 0;
    if (dtStatusFailed(state->query->raycast(start, &from.x, &target.x, &state->filter, &t, normal, visited,
                                             &visitedCount, kMaxPath)))
        return false;
    // Detour sets t to a huge value when the ray reaches its target, otherwise to the fraction
    // walked. On a 10 m ray, t = 0.3 stops it 3 m from the start.
    const bool blocked = t <= 1.0f;
    glm::vec3 end = blocked ? from + (target - from) * t : target;
    // The stop lies on the mesh's outline; its height comes from the last polygon walked.
    if (visitedCount > 0) {
        // The ray is walked in the ground plane, so the height interpolated along the line can
        // float above or sink below the surface. It remains as the fallback if the polygon gives
        // no height.
        float height = end.y;
        if (dtStatusSucceed(state->query->getPolyHeight(visited[visitedCount - 1], &end.x, &height)))
            end.y = height;
    }
    hit = {end, glm::vec3(normal[0], normal[1], normal[2]), glm::length(end - from), blocked};
    return blocked;
}

// The source must lie within an agent's reach of the mesh, while the target may be far off it and
// is still snapped. path is reset first, so a failure leaves it Invalid and without corners.
bool NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, NavMeshPath& path) {
    path = {};
    const State* state = Current();
    if (!state || !state->query) return false;
    dtPolyRef start = 0;
    dtPolyRef end = 0;
    glm::vec3 from;
    glm::vec3 to;
    if (!state->Nearest(source, State::kAgentSearch, start, from) || !state->NearestAnywhere(target, end, to))
        return false;
    std::vector<dtPolyRef> polygons(kMaxPath);
    int count = 0;
    const dtStatus status =
        state->query->findPath(start, end, &from.x, &to.x, &state->filter, polygons.data(), &count, kMaxPath);
    if (dtStatusFailed(status) || count == 0) return false;
    // A partial path ends in the reachable polygon nearest the target; the walk ends at its nearest point.
    glm::vec3 last = to;
    // findPath also succeeds when the end can't be reached, so comparing the last polygon with the
    // wanted one is what reveals a partial path.
    const bool partial = polygons[static_cast<std::size_t>(count - 1)] != end;
    if (partial)
        state->query->closestPointOnPoly(polygons[static_cast<std::size_t>(count - 1)], &to.x, &last.x,
                                         nullptr);
    // Three floats per corner: corner 2 is read from elements 6, 7 and 8.
    std::vector<float> points(kMaxPath * 3);
    int pointCount = 0;
    state->query->findStraightPath(&from.x, &last.x, polygons.data(), count, points.data(), nullptr, nullptr,
                                   &pointCount, kMaxPath);
    for (int i = 0; i < pointCount; ++i)
        path.corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

bool NavMesh::PathExists(const glm::vec3& source, const glm::vec3& target) {
    NavMeshPath path;
    if (!CalculatePath(source, target, path) || path.status != NavMeshPathStatus::Complete) return false;
    // The target itself must be on the mesh (within reach of an agent), not merely near it.
    NavMeshHit hit;
    return SamplePosition(target, hit, State::kAgentSearch.y) &&
           glm::length(glm::vec2(hit.position.x - target.x, hit.position.z - target.z)) < 0.1f;
}

// The corner array is reused for each polygon, so a visitor that wants to keep the corners must
// copy them during the call.
void NavMesh::ForEachPolygon(const std::function<void(const glm::vec3* corners, int count)>& visit) {
    const State* state = Current();
    if (!state || !state->data) return;
    const dtNavMesh& mesh = *state->data->mesh;
    glm::vec3 corners[DT_VERTS_PER_POLYGON];
    // getMaxTiles counts slots, not loaded tiles; an empty slot has no header and is skipped.
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are stored as polygons too, but they are links with two ends
            // and no area.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* at = &tile->verts[poly.verts[v] * 3];
                corners[v] = {at[0], at[1], at[2]};
            }
            visit(corners, poly.vertCount);
        }
    }
}

// The narrowest box that finds something wins, and each step is five times wider than the last. It
// fails only when even the box 125 times the agent search extents is empty.
bool NavMesh::State::NearestAnywhere(const glm::vec3& point, dtPolyRef& ref, glm::vec3& nearest) const {
    // Widening boxes: the nearest point is usually close; a far one is still found, more slowly.
    for (float scale : {1.0f, 5.0f, 25.0f, 125.0f})
        if (Nearest(point, kAgentSearch * scale, ref, nearest)) return true;
    return false;
}

// ---- Agents ----

void NavMesh::AddAgent(NavMeshAgent& agent) {
    State& state = Ensure();
    if (std::find(state.agents.begin(), state.agents.end(), &agent) == state.agents.end())
        state.agents.push_back(&agent);
}

void NavMesh::RemoveAgent(NavMeshAgent& agent) {
    State* state = Live();
    if (!state) return;
    // The generation must match, because an index from an earlier crowd could name another agent's
    // slot in this one.
    if (agent.crowdIndex >= 0 && state->crowd && agent.generation == state->generation)
        state->crowd->removeAgent(agent.crowdIndex);
    // With the index cleared and the agent unlisted, a second call, such as the destructor's after
    // OnDisable, changes nothing more.
    agent.crowdIndex = -1;
    std::erase(state->agents, &agent);
}

namespace {

// Turns the agent's public settings into Detour's, clamping values that would be negative or
// zero-sized. The ranges grow with the radius: 0.5 m looks 6 m ahead for neighbours and 15 m along
// the path. A stopped agent gets a top speed of 0.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent, void* userData) {
    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius, 0.01f);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = agent.IsStopped() ? 0.0f : std::max(agent.speed, 0.0f);
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = agent.avoidance ? 2.0f : 0.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (agent.avoidance) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = userData;
    return params;
}

}  // namespace

// Puts the agent into the crowd at the mesh point nearest its transform. On failure crowdIndex is
// left as it was, so callers set it to -1 beforehand and Tick tries again in the next frame.
bool NavMesh::State::Join(NavMeshAgent& agent) {
    if (!crowd) return false;
    Transform& transform = agent.GetTransform();
    const glm::vec3 position = transform.Position();
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!Nearest(position, kAgentSearch, ref, nearest)) {
        // Tick retries each frame, so the flag limits this warning to one until the agent has
        // found the mesh again.
        if (!agent.warnedOffMesh)
            Log::Warning("The navigation agent {} is not near the navigation mesh; it stays where it is",
                         agent.Name());
        agent.warnedOffMesh = true;
        return false;
    }
    agent.warnedOffMesh = false;
    const dtCrowdAgentParams params = ParamsOf(agent, &agent);
    const int index = crowd->addAgent(&nearest.x, &params);
    if (index < 0) {
        if (!agent.warnedOffMesh)
            Log::Warning("The navigation crowd is full; {} stays where it is", agent.Name());
        agent.warnedOffMesh = true;
        return false;
    }
    agent.crowdIndex = index;
    agent.generation = generation;
    // A new crowd slot knows no target, so Tick has to send the destination again.
    agent.destinationSent = false;
    if (agent.updatePosition) {
        transform.SetPosition(nearest);
        // Remembering the snapped position keeps Tick from mistaking this placement for a move
        // made by game code.
        agent.written = nearest;
        agent.wrote = true;
    }
    return true;
}

void NavMesh::Tick() {
    State* state = Current();
    if (!state) return;
    const std::int64_t frame = Time::FrameCount();
    // Each enabled agent calls this from its update; without the check the crowd would advance
    // once per agent instead of once per frame.
    if (state->tickedFrame == frame) return;
    state->tickedFrame = frame;
    if (!state->crowd) return;

    for (NavMeshAgent* agent : state->agents) {
        if (agent->crowdIndex >= 0 && agent->generation != state->generation) agent->crowdIndex = -1;
        if (agent->crowdIndex < 0 && !state->Join(*agent)) continue;
        // Moved by code since the crowd last placed it: it starts again from there.
        if (agent->wrote && agent->updatePosition) {
            const glm::vec3 now = agent->GetTransform().Position();
            // The millimetre of slack keeps rounding in the transform from counting as a move.
            if (glm::length(now - agent->written) > 1e-3f) {
                state->crowd->removeAgent(agent->crowdIndex);
                agent->crowdIndex = -1;
                if (!state->Join(*agent)) continue;
            }
        }
        // Sent every frame, so changes to speed, radius or avoidance take effect without the
        // setters telling the crowd.
        const dtCrowdAgentParams params = ParamsOf(*agent, agent);
        state->crowd->updateAgentParameters(agent->crowdIndex, &params);
        // If no polygon is found for the destination, destinationSent stays false and the next
        // frame tries again.
        if (agent->hasDestination && !agent->destinationSent && !agent->stopped)
            state->SendDestination(*agent);
    }

    state->crowd->update(std::max(Time::DeltaTime(), 0.0f), nullptr);

    // A second pass, because the positions and velocities are new only after the update.
    for (NavMeshAgent* agent : state->agents) {
        if (agent->crowdIndex < 0) continue;
        const dtCrowdAgent* crowdAgent = state->crowd->getAgent(agent->crowdIndex);
        if (!crowdAgent || !crowdAgent->active) continue;
        const glm::vec3 position(crowdAgent->npos[0], crowdAgent->npos[1], crowdAgent->npos[2]);
        const glm::vec3 velocity(crowdAgent->vel[0], crowdAgent->vel[1], crowdAgent->vel[2]);
        // It brakes early enough to come to rest at its stopping distance.
        const float speed = glm::length(velocity);
        // The distance needed to stop, v²/2a: at 3.5 m/s with an acceleration of 8 it is about
        // 0.77 m, so a stopping distance of 2 starts the braking at about 2.77 m. With a stopping
        // distance of 0 it is left out, and the agent goes on to within 0.05 m.
        const float braking =
            agent->acceleration > 0.0f ? speed * speed / (2.0f * agent->acceleration) : 0.0f;
        if (agent->hasDestination && !agent->arrived &&
            crowdAgent->targetState == DT_CROWDAGENT_TARGET_VALID &&
            agent->RemainingDistance() - (agent->stoppingDistance > 0.0f ? braking : 0.0f) <=
                std::max(agent->stoppingDistance, 0.05f)) {
            // Close enough: it brakes here and keeps its destination.
            agent->arrived = true;
            // A velocity request replaces the crowd's move target, so the agent is no longer
            // steered to the exact point.
            const float still[3] = {0, 0, 0};
            state->crowd->requestMoveVelocity(agent->crowdIndex, still);
        }
        Transform& transform = agent->GetTransform();
        if (agent->updatePosition) {
            transform.SetPosition(position);
            agent->written = position;
            agent->wrote = true;
        }
        const glm::vec2 flat(velocity.x, velocity.z);
        // Below this speed the direction is mostly noise, and a zero vector has none, so the agent
        // keeps its facing.
        if (agent->updateRotation && glm::length(flat) > 0.05f) {
            const glm::quat facing = LookRotation(glm::vec3(flat.x, 0.0f, flat.y));
            transform.SetRotation(RotateTowards(transform.Rotation(), facing,
                                                std::max(agent->angularSpeed, 0.0f) * Time::DeltaTime()));
        }
    }
}

// Called by Tick, SetDestination and SetIsStopped. It snaps the stored destination afresh each
// time, so the same wish also works on a newly installed mesh.
void NavMesh::State::SendDestination(NavMeshAgent& agent) {
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!crowd || agent.crowdIndex < 0 || !NearestAnywhere(agent.destination, ref, nearest)) return;
    crowd->requestMoveTarget(agent.crowdIndex, ref, &nearest.x);
    agent.destinationSent = true;
    agent.arrived = false;
}

}  // namespace engine
