#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
struct NavMeshData;

// Where a navigation query ended.
struct NavMeshHit {
    glm::vec3 position{0.0f};  // on the mesh
    glm::vec3 normal{0.0f};    // a ray that was stopped: the edge's outward normal, flat
    float distance = 0.0f;     // metres from the query's start
    bool hit = false;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// A path over the mesh: its corners from start to end.
struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

// The navigation mesh of the current engine, built by a NavMeshSurface, and the queries game code asks
// of it. Without a mesh every query finds nothing.
class NavMesh {
public:
    // The point of the mesh nearest to source within maxDistance (metres).
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance);
    // Walks a straight line over the mesh from source (taken to its nearest point) towards target; true
    // when an edge stops it before target, with the place it stopped. Without a stop the hit is target.
    static bool Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit);
    // The path from source to target, both taken to their nearest points; partial when target cannot be
    // reached, ending as near as the mesh allows. False when no path starts at all.
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, NavMeshPath& path);
    // Whether target can be reached from source along the mesh.
    static bool PathExists(const glm::vec3& source, const glm::vec3& target);

    static bool HasNavMesh();
    static int PolygonCount();
    // Every polygon's corners in the world, for the developer view.
    static void ForEachPolygon(const std::function<void(const glm::vec3* corners, int count)>& visit);

    // Engine-internal: the mesh, its queries and its crowd.
    struct State;
    static State* Current();

private:
    friend class NavMeshSurface;
    friend class NavMeshAgent;

    static State& Ensure();
    static void Install(std::unique_ptr<NavMeshData> data, NavMeshSurface* owner);
    static void Clear(const NavMeshSurface* owner);
    // Moves the crowd once a frame: the first agent to update in a frame does it for all.
    static void Tick();
    static void AddAgent(NavMeshAgent& agent);
    static void RemoveAgent(NavMeshAgent& agent);
};

}  // namespace engine
