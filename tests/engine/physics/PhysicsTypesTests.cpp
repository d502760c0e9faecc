/*
 * Loads physics and navigation components from JSON templates and checks that the values in the
 * document reach the live objects. Each test fills a type registry and installs it, turns an
 * inline document into a template, instantiates that and reads the components back through the
 * child transforms. The first test then casts rays at the instance and copies part of it, so the
 * values have to work as well as arrive. The second also expects a navigation mesh to exist as
 * soon as the template has been instantiated.
 */
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFactory.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsTypesTest : public PhysicsTest {};

TEST_F(PhysicsTypesTest, CollidersReadTheirFieldsFromDataAndCopiesKeepThem) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    TypeRegistry::Install(&registry);
    LogCapture log;
    // The capture starts before the document is read, so errors from building the template and
    // from instantiating it both count.
    auto source = Template::FromDocument(Json::parse(R"({"root": {"id": 1, "name": "Island",
        "components": [{"type": "MeshCollider", "id": 2, "mesh": "Meshes/Plane"}],
        "children": [
          {"id": 10, "name": "Crate", "position": [0, 0, 5], "components": [
             {"type": "BoxCollider", "id": 11, "center": [0, 1, 0], "size": [1, 2, 3]},
             {"type": "SphereCollider", "id": 12, "isTrigger": true, "center": [0, 0, 1], "radius": 4},
             {"type": "CapsuleCollider", "id": 13, "enabled": false, "radius": 0.25, "height": 5,
              "direction": 2}]}]}})"),
                                         "physics test");
    ASSERT_NE(source, nullptr);
    GameObject* island = Instantiate(*source);
    ASSERT_NE(island, nullptr);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();

    // The path must resolve to the very plane that the factory hands out.
    EXPECT_EQ(island->GetComponent<MeshCollider>()->mesh, MeshFactory::Primitive(PrimitiveType::Plane));
    GameObject& crate = island->GetTransform().GetChild(0)->Owner();
    auto* box = crate.GetComponent<BoxCollider>();
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(box->size, glm::vec3(1, 2, 3));
    // The document leaves isTrigger out for the box, so the default must stand and the sphere's
    // true must not carry over.
    EXPECT_FALSE(box->isTrigger);
    auto* sphere = crate.GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_EQ(sphere->center, glm::vec3(0, 0, 1));
    EXPECT_EQ(sphere->radius, 4.0f);
    auto* capsule = crate.GetComponent<CapsuleCollider>();
    // GetComponent still returns a component that is disabled.
    EXPECT_FALSE(capsule->Enabled());
    EXPECT_EQ(capsule->radius, 0.25f);
    EXPECT_EQ(capsule->height, 5.0f);
    EXPECT_EQ(capsule->direction, 2);

    RaycastHit hit;
    // The box reaches 1.5 either side of z 5, so its near face is 3.5 away. The sphere around (0,
    // 0, 6) would be met at about 2.13 if triggers counted.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, 0}, {0, 0, 1}), hit))
        << "the trigger and the disabled capsule are skipped";
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 3.5f, kTolerance);
    // This ray passes beside the crate: x 2 is outside the box, and the sphere's axis is about
    // 4.47 away against a radius of 4. Only the plane is left.
    ASSERT_TRUE(Physics::Raycast(Ray({2, 5, 2}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, island->GetComponent<MeshCollider>());

    // The source here is a live object and not a template, so the fields must survive a second way
    // of copying.
    GameObject* copy = Instantiate(crate);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size, glm::vec3(1, 2, 3));
    EXPECT_TRUE(copy->GetComponent<SphereCollider>()->isTrigger);
    EXPECT_EQ(copy->GetComponent<CapsuleCollider>()->direction, 2);
}

TEST_F(PhysicsTypesTest, BodiesSurfacesAndAgentsReadTheirFieldsByName) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    TypeRegistry::Install(&registry);
    LogCapture log;
    auto source = Template::FromDocument(Json::parse(R"({"root": {"id": 1, "name": "Island",
        "components": [{"type": "NavMeshSurface", "id": 2, "agentRadius": 0.25, "agentMaxSlope": 30,
                        "cellSize": 0.2}],
        "children": [
          {"id": 10, "name": "Ground", "components": [{"type": "MeshCollider", "id": 11, "mesh": "Meshes/Plane"}]},
          {"id": 20, "name": "Item", "position": [0, 3, 0], "components": [
             {"type": "SphereCollider", "id": 21},
             {"type": "Rigidbody", "id": 22, "mass": 2.5, "drag": 3, "angularDrag": 0.5, "useGravity": false,
              "isKinematic": true, "freezeRotationY": true}]},
          {"id": 30, "name": "Pet", "components": [
             {"type": "NavMeshAgent", "id": 31, "speed": 5, "acceleration": 12, "angularSpeed": 360,
              "stoppingDistance": 1.5, "updateRotation": false}]}]}})"),
                                         "physics test");
    ASSERT_NE(source, nullptr);
    GameObject* island = Instantiate(*source);
    ASSERT_NE(island, nullptr);
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();

    auto* surface = island->GetComponent<NavMeshSurface>();
    EXPECT_EQ(surface->agentRadius, 0.25f);
    EXPECT_EQ(surface->agentMaxSlope, 30.0f);
    // No frame has run and nothing here asked for a build, so instantiating alone must have made
    // the mesh.
    EXPECT_TRUE(NavMesh::HasNavMesh()) << "built from the ground below it as the template was made";
    // Children keep the order of the document: ground 0, item 1, pet 2.
    auto* body = island->GetTransform().GetChild(1)->Owner().GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass, 2.5f);
    EXPECT_EQ(body->drag, 3.0f);
    EXPECT_EQ(body->angularDrag, 0.5f);
    // A new body has gravity on, so false can only have come from the document.
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_TRUE(body->freezeRotationY);
    auto* agent = island->GetTransform().GetChild(2)->Owner().GetComponent<NavMeshAgent>();
    EXPECT_EQ(agent->speed, 5.0f);
    EXPECT_EQ(agent->acceleration, 12.0f);
    EXPECT_EQ(agent->angularSpeed, 360.0f);
    EXPECT_EQ(agent->stoppingDistance, 1.5f);
    EXPECT_FALSE(agent->updateRotation);
}

}  // namespace
