/*
 * Describes the physics components to the type registry, so that data can name them and their
 * fields. Each entry ties a name to a member pointer and states its base class. Only settings are
 * listed; state derived from them, such as built shapes, is left out. A field added to one of
 * these classes stays unknown to the registry until it is named here too.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderFieldTraits.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    // Abstract, as it is only a base for the shapes below. isTrigger is listed once here and not
    // again in each of them.
    registry.Class<Collider>("Collider")
        .Base<Component>()
        .Abstract()
        .Field("isTrigger", &Collider::isTrigger);
    registry.Class<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    registry.Class<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    registry.Class<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    // The mesh may be left unset: on creation the collider then takes the mesh of its object's
    // MeshRenderer, if there is one.
    registry.Class<MeshCollider>("MeshCollider").Base<Collider>().Field("mesh", &MeshCollider::mesh);
    // No row count is listed because it follows from the other two: 12 heights with 4 columns make
    // 3 rows.
    registry.Class<HeightfieldCollider>("HeightfieldCollider")
        .Base<Collider>()
        .Field("heights", &HeightfieldCollider::heights)
        .Field("columns", &HeightfieldCollider::columns)
        .Field("cellSize", &HeightfieldCollider::cellSize);
    registry.Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                           {"Acceleration", ForceMode::Acceleration},
                                           {"Impulse", ForceMode::Impulse},
                                           {"VelocityChange", ForceMode::VelocityChange}});
    // Both drags are rates per second: with drag 2 and a step of 0.02 s a body keeps 1 - 0.04 =
    // 0.96 of its speed. Angular drag slows turning on top of that. Sleep and WakeUp are
    // registered as operations, being methods and not values.
    registry.Class<Rigidbody>("Rigidbody")
        .Base<Component>()
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezePositionX", &Rigidbody::freezePositionX)
        .Field("freezePositionY", &Rigidbody::freezePositionY)
        .Field("freezePositionZ", &Rigidbody::freezePositionZ)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
        .Operation("Sleep", &Rigidbody::Sleep)
        .Operation("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace engine
