#pragma once

#include <glm/glm.hpp>

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// Walks its object over the navigation mesh, on the crowd that keeps agents from walking through each
// other. It moves its transform (position, and rotation when asked) once a frame.
// - An agent that starts off the mesh is put on its nearest point when one is near; otherwise it stays
//   put, with one warning, until the mesh reaches it.
// - A destination off the mesh is replaced by the nearest point of the mesh; a destination that cannot
//   be reached is walked to as near as the mesh allows.
// - Moving its transform from code puts the agent there (as Warp does).
class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;             // metres per second
    float acceleration = 8.0f;      // metres per second squared
    float angularSpeed = 120.0f;    // degrees per second of turning towards where it walks
    float stoppingDistance = 0.0f;  // metres short of the destination where it stops
    float radius = 0.5f;            // metres
    float height = 2.0f;            // metres
    bool updatePosition = true;
    bool updateRotation = true;
    bool avoidance = true;  // steers round other agents

    // Sets where to walk; false when there is no mesh near the destination or the agent is not on one.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 Destination() const { return destination; }
    // Forgets the destination; the agent slows to a stop.
    void ResetPath();
    // Stopped, it brakes and keeps its destination; resumed, it walks on to it.
    bool IsStopped() const { return stopped; }
    void SetIsStopped(bool value);

    // Metres per second, as it moves now.
    glm::vec3 Velocity() const;
    // Metres along the path to the destination; 0 without one; infinite while the path is being found.
    float RemainingDistance() const;
    bool HasPath() const;
    bool PathPending() const;
    bool IsOnNavMesh() const { return crowdIndex >= 0; }
    // Puts the agent at the mesh point nearest to position, forgetting its destination.
    bool Warp(const glm::vec3& position);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    friend class NavMesh;

    int crowdIndex = -1;
    std::uint64_t generation = 0;  // of the mesh it joined
    glm::vec3 destination{0.0f};
    bool hasDestination = false;
    bool destinationSent = false;
    bool arrived = false;
    bool stopped = false;
    bool warnedOffMesh = false;
    glm::vec3 written{0.0f};  // the position it last gave its transform
    bool wrote = false;
};

}  // namespace engine
