#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;

namespace detail {
struct BodyNative;
struct BodyAccess;
}  // namespace detail

// How a push is read: a force acts over the fixed step and weighs in the mass; an impulse changes the
// momentum at once; acceleration and velocity change are the same without the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A simulated body. Its colliders are the enabled colliders on its object and on its descendants that
// have no nearer body of their own; the solid ones make one shape, triggers ride along with it.
// - Dynamic: the simulation moves it, and it writes its pose back to its transform after each fixed
//   step. Moving its transform from code teleports it.
// - Kinematic: it follows its transform every fixed step, pushing dynamic bodies out of the way.
// Bad values (a mass that is not above 0, a position that is not finite) leave the body out of the
// simulation, logged once, until they are fixed. Pushes and velocities that are not finite are refused.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;          // kilograms; must be above 0
    float drag = 0.0f;          // per second: each step scales the body's velocity by 1 - drag * dt
    float angularDrag = 0.05f;  // per second, on the turning alone
    bool useGravity = true;
    bool isKinematic = false;
    bool freezePositionX = false;  // world axes the body may not move along
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;  // world axes the body may not turn about
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    // Metres per second at the centre of mass; radians per second about it.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& value);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& value);
    // The velocity of the body's point now at a world position.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
    glm::vec3 WorldCenterOfMass() const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push at a world point: it turns the body as well unless the point is its centre of mass.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    // A blast at centre: the push is power at the body's nearest point and falls off linearly to 0 at
    // radius (nothing beyond it, nor for a radius of 0 or less). It points from the centre to that
    // point, with the centre seen upwardsModifier lower, so a positive modifier lifts what it pushes.
    void AddExplosionForce(float power, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    // In the simulation now: enabled, on an active object, with good values.
    bool InSimulation() const;
    PhysicsWorld* World() const { return world; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct detail::BodyAccess;

    // Refuses a value that is not finite, logging it once per kind until a good one comes.
    bool CheckFinite(const glm::vec3& value, const char* what);

    std::unique_ptr<detail::BodyNative> native;
    PhysicsWorld* world = nullptr;
    std::size_t worldSlot = 0;
};

}  // namespace engine
