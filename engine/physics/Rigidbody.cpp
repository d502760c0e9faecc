/*
 * Backs the body component with a Bullet rigid body that exists from construction, while enabling
 * and disabling only attach it to a physics world or remove it. Velocities are read from and
 * written to the Bullet body directly. Force and Acceleration pushes add up in native->force and
 * native->torque, whereas Impulse and VelocityChange alter the velocity at once. Relative,
 * positional and blast pushes are worked out here and then handed to AddForce and AddTorque, which
 * refuse bad values and kinematic bodies.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace detail {

namespace {
constexpr float kSleepLinear = 0.1f;   // metres per second below which a body may fall asleep
constexpr float kSleepAngular = 0.2f;  // radians per second
}  // namespace

BodyNative::BodyNative() {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &empty);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    body = std::make_unique<btRigidBody>(info);
    // Leads from a Bullet object back to this struct through tag.body; both are raw addresses, so
    // a BodyNative must stay where it was built.
    body->setUserPointer(&tag);
    body->setDamping(0.0f, 0.0f);
    tag.body = this;
    tag.dynamic = true;
}

BodyNative::~BodyNative() = default;

}  // namespace detail

namespace {

bool Finite(const glm::vec3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

}  // namespace

// Defined here, like the destructor, because the header only forward-declares BodyNative and
// unique_ptr needs the full type to delete it.
Rigidbody::Rigidbody() : native(std::make_unique<detail::BodyNative>()) {}

Rigidbody::~Rigidbody() {
    if (world) world->Remove(*this);
}

void Rigidbody::OnEnable() {
    Physics::Attach(*this);
}

void Rigidbody::OnDisable() {
    if (world) world->Remove(*this);
}

// Being attached to a world is not enough: the native flag must be set too, so a body can have a
// world and still be left out.
bool Rigidbody::InSimulation() const {
    return world && native->inSimulation;
}

bool Rigidbody::CheckFinite(const glm::vec3& value, const char* what) {
    if (Finite(value)) return true;
    if (!native->badValueLogged)
        Log::Error("The body of {} was given a {} that is not a number; it is left out", Name(), what);
    native->badValueLogged = true;
    return false;
}

glm::vec3 Rigidbody::Velocity() const {
    return detail::FromBt(native->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& value) {
    // The value is checked before the kinematic test, so a bad one is logged even on a kinematic
    // body.
    if (!CheckFinite(value, "velocity") || isKinematic) return;
    native->body->setLinearVelocity(detail::ToBt(value));
    // Bullet does not move a sleeping body, so a new velocity must wake it; zero does not, which
    // lets a resting body sleep on when code keeps setting zero.
    if (value != glm::vec3(0.0f)) native->body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return detail::FromBt(native->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
    if (!CheckFinite(value, "angular velocity") || isKinematic) return;
    native->body->setAngularVelocity(detail::ToBt(value));
    if (value != glm::vec3(0.0f)) native->body->activate(true);
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    const Transform& transform = GetTransform();
    // The offset is turned but not scaled, so it must already be in world units along the body's
    // own axes.
    return transform.Position() + transform.Rotation() * native->centerOffset;
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    // Turning adds the cross product of angular velocity and arm: at 2 rad/s about +y, a point 3
    // units along +x gains 6 units per second along -z.
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!CheckFinite(force, "force") || isKinematic) return;
    btRigidBody& body = *native->body;
    // A bad mass counts as 0, so Acceleration adds nothing and Impulse is skipped instead of
    // dividing by zero.
    const float kilograms = std::isfinite(mass) && mass > 0.0f ? mass : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            native->force += force;
            break;
        case ForceMode::Acceleration:
            // Turned into a force so both modes share one sum: 3 m/s² on 2 kg adds 6 N.
            native->force += force * kilograms;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on 5 kg adds 2 m/s; the linear factor then scales each world axis,
            // and a factor of 0 blocks that axis.
            if (kilograms > 0.0f)
                body.setLinearVelocity(body.getLinearVelocity() +
                                       detail::ToBt(force / kilograms) * body.getLinearFactor());
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + detail::ToBt(force) * body.getLinearFactor());
            break;
    }
    if (force != glm::vec3(0.0f)) body.activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    AddForce(GetTransform().Rotation() * force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!CheckFinite(torque, "torque") || isKinematic) return;
    btRigidBody& body = *native->body;
    // The inertia in the world, so a torque turns the body as its shape says.
    const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force:
            native->torque += torque;
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse tensor gives the inertia itself, which turns an angular
            // acceleration into the torque that causes it, as mass does for AddForce.
            native->torque += detail::FromBt(inverseInertia.inverse() * detail::ToBt(torque));
            break;
        case ForceMode::Impulse:
            body.setAngularVelocity(body.getAngularVelocity() +
                                    inverseInertia * detail::ToBt(torque) * body.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() +
                                    detail::ToBt(torque) * body.getAngularFactor());
            break;
    }
    if (torque != glm::vec3(0.0f)) body.activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    // Both values are checked before either push, so a bad position refuses the whole call instead
    // of leaving the linear half applied.
    if (!CheckFinite(force, "force") || !CheckFinite(position, "position for a force")) return;
    const glm::vec3 arm = position - WorldCenterOfMass();
    AddForce(force, mode);
    AddTorque(glm::cross(arm, force), mode);
}

void Rigidbody::AddExplosionForce(float power, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // The three numbers travel as one vector only to share the finite check.
    if (!CheckFinite(centre, "blast centre") ||
        !CheckFinite(glm::vec3(power, radius, upwardsModifier), "blast power, radius or lift"))
        return;
    if (!(radius > 0.0f) || isKinematic) return;
    // The body's point nearest the blast: on its solid colliders, or its centre of mass without any.
    glm::vec3 nearest = WorldCenterOfMass();
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (Collider* collider : GetGameObject().GetComponentsInChildren<Collider>()) {
        // The search also reaches descendants that belong to a nearer body of their own; comparing
        // the attached body leaves those out.
        if (!collider->IsActiveAndEnabled() || collider->isTrigger || collider->AttachedRigidbody() != this)
            continue;
        const glm::vec3 point = collider->ClosestPoint(centre);
        const float distance = glm::length(point - centre);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = point;
        }
    }
    const float distance = glm::length(nearest - centre);
    // Reach and falloff use the real centre; the lowered one below affects the direction alone.
    if (distance > radius) return;
    glm::vec3 direction = nearest - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(direction);
    // When the nearest point coincides with the lowered centre there is no direction to normalize,
    // so the push goes straight up.
    direction = length > 0.0f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    // With power 100, radius 10 and distance 4 the push is 100 * (1 - 0.4) = 60; at the radius
    // itself it is 0.
    AddForce(direction * (power * (1.0f - distance / radius)), mode);
}

bool Rigidbody::IsSleeping() const {
    return InSimulation() && !native->kinematic && native->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (isKinematic) return;
    // Both velocities are cleared first, so a later wake-up does not resume the old motion.
    native->body->setLinearVelocity(btVector3(0, 0, 0));
    native->body->setAngularVelocity(btVector3(0, 0, 0));
    native->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    native->body->activate(true);
}

}  // namespace engine
