/*
 * Finds out where colliders are by casting a ray from the origin along z and reading the distance
 * to the first hit. The table tests place a collider, change or remove it and measure again, then
 * destroy what is left and run a frame so that the next row starts with nothing in the ray. A
 * later group registers two small scenes and checks that each has a physics world of its own,
 * which colliders join, leave and move between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFactory.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

// Distances here are measured along this ray: a 1 m box centred at z 5 has its near face at 5 -
// 0.5 = 4.5.
const Ray kForward({0, 0, 0}, {0, 0, 1});

glm::quat QuarterTurn(const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(90.0f), axis);
}

class ColliderTest : public PhysicsTest {};

TEST_F(ColliderTest, CollidersFollowTheirObjectAndItsParentsWithoutAFrame) {
    struct Case {
        const char* name;
        std::function<void(Transform& parent, Transform& object)> change;
        float distance;
    };
    // The plank is 4 m long in x and 1 m deep. Moving the parent to z 2 puts the near face at 2 +
    // 5 - 0.5 = 6.5. A quarter turn of the object points its half length of 2 at the ray, giving
    // 3; the same turn of the parent swings the plank round to x 5, off the ray. Doubling the
    // parent gives a centre at 10 and a half depth of 1, so 9.
    const Case cases[] = {
        {"as placed", [](Transform&, Transform&) {}, 4.5f},
        {"object moves", [](Transform&, Transform& object) { object.SetLocalPosition({0, 0, 8}); }, 7.5f},
        {"parent moves", [](Transform& parent, Transform&) { parent.SetPosition({0, 0, 2}); }, 6.5f},
        {"object turns its long side along the ray",
         [](Transform&, Transform& object) { object.SetLocalRotation(QuarterTurn({0, 1, 0})); }, 3.0f},
        {"parent turns the object out of the ray",
         [](Transform& parent, Transform&) { parent.SetLocalRotation(QuarterTurn({0, 1, 0})); }, kMiss},
        {"object stretches along the ray",
         [](Transform&, Transform& object) { object.SetLocalScale({1, 1, 4}); }, 3.0f},
        {"parent doubles", [](Transform& parent, Transform&) { parent.SetLocalScale(glm::vec3(2.0f)); },
         9.0f},
        {"object is moved under another parent",
         [](Transform&, Transform& object) {
             auto* other = GameObject::Create("Other");
             other->GetTransform().SetPosition({0, 0, 10});
             // False keeps the local position, so the plank lands at 10 + 5 = 15 and is hit at
             // 14.5. Left where it was in the world, it would still be hit at 4.5.
             object.SetParent(&other->GetTransform(), false);
         },
         14.5f},
    };
    for (const auto& c : cases) {
        auto* parent = GameObject::Create("Parent");
        auto* box = Place<BoxCollider>("Plank", {0, 0, 5}, &parent->GetTransform());
        box->size = {4, 1, 1};
        ExpectDistance(HitDistance(kForward), 4.5f, std::string(c.name) + ", before");
        c.change(parent->GetTransform(), box->GetTransform());
        ExpectDistance(HitDistance(kForward), c.distance, c.name);
        Destroy(parent);
        // In the last row the plank now belongs to Other, so destroying Parent alone would leave
        // it behind.
        if (auto* other = GameObject::Find("Other")) Destroy(other);
        Frames(1);
    }
}

TEST_F(ColliderTest, ChangedMeasuresReshapeTheCollider) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> build;
        std::function<void(GameObject&)> change;
        float before;
        float after;
    };
    auto box = [](GameObject& object) { object.AddComponent<BoxCollider>(); };
    auto sphere = [](GameObject& object) { object.AddComponent<SphereCollider>(); };
    // Direction 0 lays the capsule along x, across the ray, so its side is hit at the radius of
    // 0.5 and a later turn along the ray shows in the distance.
    auto capsule = [](GameObject& object) { object.AddComponent<CapsuleCollider>()->direction = 0; };
    auto wall = [](GameObject& object) {
        std::vector<glm::vec3> positions;
        std::vector<std::uint32_t> indices;
        AddSquareFacingBack(positions, indices, -0.5f);
        object.AddComponent<MeshCollider>()->mesh = MakeMesh(positions, indices);
    };
    // The object stands at z 5, so the second distance is 5 less the reach of the changed shape
    // towards the ray: 1.5 for the box 3 m deep, 1 + 0.5 for the moved centre, 2 for the bigger
    // sphere, 3 for the capsule of height 6 and 2.5 for the box mesh 5 m deep.
    const Case cases[] = {
        {"box size", box, [](GameObject& o) { o.GetComponent<BoxCollider>()->size = {1, 1, 3}; }, 4.5f, 3.5f},
        {"box centre", box, [](GameObject& o) { o.GetComponent<BoxCollider>()->center = {0, 0, -1}; }, 4.5f,
         3.5f},
        {"sphere radius", sphere, [](GameObject& o) { o.GetComponent<SphereCollider>()->radius = 2; }, 4.5f,
         3.0f},
        {"sphere centre beside the ray", sphere,
         [](GameObject& o) { o.GetComponent<SphereCollider>()->center = {2, 0, 0}; }, 4.5f, kMiss},
        {"capsule turned along the ray", capsule,
         [](GameObject& o) { o.GetComponent<CapsuleCollider>()->direction = 2; }, 4.5f, 4.0f},
        {"capsule lengthened", capsule,
         [](GameObject& o) {
             auto* c = o.GetComponent<CapsuleCollider>();
             c->direction = 2;
             c->height = 6.0f;
         },
         4.5f, 2.0f},
        {"capsule shorter than its width stays a ball", capsule,
         [](GameObject& o) {
             auto* c = o.GetComponent<CapsuleCollider>();
             c->direction = 2;
             // Less than the width of 1 m. The radius still counts in full, so the hit stays at
             // 4.5.
             c->height = 0.1f;
         },
         4.5f, 4.5f},
        {"mesh swapped", wall,
         [](GameObject& o) { o.GetComponent<MeshCollider>()->mesh = MeshFactory::CreateBox({1, 1, 5}); },
         4.5f, 2.5f},
        {"mesh removed", wall, [](GameObject& o) { o.GetComponent<MeshCollider>()->mesh.reset(); }, 4.5f,
         kMiss},
        {"mesh edited in place and refreshed", wall,
         [](GameObject& o) {
             auto* c = o.GetComponent<MeshCollider>();
             // The mesh pointer stays the same while its vertices change, so RefreshShape is
             // called to make the collider take them up. The positions are copied, edited and set
             // as a whole; at local z -2 the square is hit at 3.
             auto positions = c->mesh->Positions();
             for (auto& position : positions) position.z = -2.0f;
             c->mesh->SetPositions(positions);
             c->RefreshShape();
         },
         4.5f, 3.0f},
    };
    for (const auto& c : cases) {
        auto* object = GameObject::Create(c.name);
        object->GetTransform().SetPosition({0, 0, 5});
        c.build(*object);
        ExpectDistance(HitDistance(kForward), c.before, std::string(c.name) + ", before");
        c.change(*object);
        ExpectDistance(HitDistance(kForward), c.after, c.name);
        Destroy(object);
        Frames(1);
    }
}

TEST_F(ColliderTest, QueriesSkipUnchangedCollidersAndStepsCatchChangesMadeInsideAMeasure) {
    auto* box = Place<BoxCollider>("Crate", {0, 0, 5});
    ExpectDistance(HitDistance(kForward), 4.5f, "as placed");
    // Assigned whole, the next query sees it.
    box->size = {1, 1, 3};
    ExpectDistance(HitDistance(kForward), 3.5f, "a new size");
    // Changed inside, the next fixed step does.
    box->size.z = 5.0f;
    // No query comes between the write to one axis and these frames, so it is the fixed step that
    // has to find the change: 5 - 2.5 = 2.5.
    Frames(2);
    ExpectDistance(HitDistance(kForward), 2.5f, "a size changed along one axis, after a step");
    // Nothing changed: the query costs the library's own (see bench/PhysicsBench) and still hits.
    for (int i = 0; i < 3; ++i) ExpectDistance(HitDistance(kForward), 2.5f, "asked again");
}

TEST_F(ColliderTest, DisablingDeactivatingAndDestroyingTakeCollidersOutOfTheWorld) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider&)> remove;
        std::function<void(BoxCollider&)> restore;  // empty: gone for good
    };
    const Case cases[] = {
        {"component disabled", [](BoxCollider& c) { c.SetEnabled(false); },
         [](BoxCollider& c) { c.SetEnabled(true); }},
        {"object deactivated", [](BoxCollider& c) { c.GetGameObject().SetActive(false); },
         [](BoxCollider& c) { c.GetGameObject().SetActive(true); }},
        {"parent deactivated", [](BoxCollider& c) { c.GetTransform().Parent()->Owner().SetActive(false); },
         [](BoxCollider& c) { c.GetTransform().Parent()->Owner().SetActive(true); }},
        {"component destroyed", [](BoxCollider& c) { Destroy(&c); }, nullptr},
        {"parent destroyed", [](BoxCollider& c) { Destroy(&c.GetTransform().Parent()->Owner()); }, nullptr},
    };
    for (const auto& c : cases) {
        // A Ref, because one row destroys the parent and a plain pointer would then dangle.
        Ref<GameObject> parent(GameObject::Create("Parent"));
        auto* box = Place<BoxCollider>(c.name, {0, 0, 5}, &parent->GetTransform());
        Ref<BoxCollider> handle(box);
        // Taken before the removal and used after it: the world outlasts its last collider, and a
        // restored collider comes back to this same one.
        PhysicsWorld* world = Physics::GetWorld(SceneManager::ActiveScene());
        ASSERT_NE(world, nullptr) << c.name;
        EXPECT_EQ(box->World(), world) << c.name;

        c.remove(*box);
        Frames(1);
        // A miss is NaN, which compares unequal even to itself, hence isnan.
        EXPECT_TRUE(std::isnan(HitDistance(kForward))) << c.name;
        EXPECT_TRUE(world->Colliders().empty()) << c.name;
        if (c.restore) {
            // The box is read in this branch alone, as it still exists here; in the other one the
            // Ref has to read empty.
            EXPECT_EQ(box->World(), nullptr) << c.name;
            c.restore(*box);
            ExpectDistance(HitDistance(kForward), 4.5f, std::string(c.name) + ", restored");
            EXPECT_EQ(box->World(), world) << c.name;
        } else {
            EXPECT_FALSE(handle) << c.name;
        }
        Destroy(parent);
        Frames(1);
    }
}

TEST_F(ColliderTest, EachWorldStepsOncePerFixedStep) {
    Place<BoxCollider>("Box", {0, 0, 5});
    PhysicsWorld* world = Physics::GetWorld(SceneManager::ActiveScene());
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->Gravity(), glm::vec3(0, -9.81f, 0));
    int steps = 0;
    world->SteppedAction.Add([&](PhysicsWorld& stepped) {
        EXPECT_EQ(&stepped, world);
        ++steps;
    });
    Frames(5, 0.05);  // 0.25 s of 0.02 s steps
    // 0.25 / 0.02 = 12.5, so 12 whole steps. Each frame of 0.05 s holds two and a half, so the
    // remainder has to carry over: dropping it would give 10.
    EXPECT_EQ(steps, 12);
}

// ---- scenes ----

class SceneWorldTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Both boxes stand on the ray, at z 5 and 9, so a single cast tells which scenes it
        // reaches.
        SceneManager::RegisterScene("Scenes/Near", [](const std::string&) {
            Place<BoxCollider>("Near box", {0, 0, 5});
            return true;
        });
        SceneManager::RegisterScene("Scenes/Far", [](const std::string&) {
            Place<BoxCollider>("Far box", {0, 0, 9});
            return true;
        });
    }
};

TEST_F(SceneWorldTest, EachSceneHasItsOwnWorldAndPhysicsQueriesSeeEveryLoadedOne) {
    SceneManager::LoadScene("Near");
    Scene far = SceneManager::LoadScene("Far", LoadSceneParameters{LoadSceneMode::Additive});
    Frames(1);
    Scene near = SceneManager::GetSceneByName("Near");
    EXPECT_EQ(HitNames(Physics::RaycastAll(kForward)), (std::vector<std::string>{"Near box", "Far box"}));
    ASSERT_NE(Physics::GetWorld(near), nullptr);
    ASSERT_NE(Physics::GetWorld(far), nullptr);
    EXPECT_NE(Physics::GetWorld(near), Physics::GetWorld(far));
    EXPECT_EQ(HitNames(Physics::GetWorld(far)->RaycastAll(kForward)), std::vector<std::string>{"Far box"});
    RaycastHit hit;
    ASSERT_TRUE(Physics::GetWorld(far)->Raycast(kForward, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Far box");
}

TEST_F(SceneWorldTest, AnUnloadedSceneTakesItsCollidersAndWorldAlong) {
    SceneManager::LoadScene("Near");
    Scene far = SceneManager::LoadScene("Far", LoadSceneParameters{LoadSceneMode::Additive});
    Frames(1);
    SceneManager::UnloadSceneAsync(far);
    // The unload is asynchronous, so a frame passes before the checks.
    Frames(1);
    EXPECT_EQ(HitNames(Physics::RaycastAll(kForward)), std::vector<std::string>{"Near box"});
    EXPECT_EQ(Physics::GetWorld(far), nullptr);

    SceneManager::LoadScene("Far");
    Frames(1);
    EXPECT_EQ(HitNames(Physics::RaycastAll(kForward)), std::vector<std::string>{"Far box"})
        << "a single load replaces the scenes and their colliders";
}

TEST_F(SceneWorldTest, CollidersMovedToAnotherSceneLiveOnInItsWorld) {
    SceneManager::LoadScene("Near");
    Frames(1);
    GameObject* kept = GameObject::Find("Near box");
    // Kept and the old scene replaced with no fixed step or query between, so nothing synced first.
    KeepAcrossSceneLoads(kept);
    SceneManager::LoadScene("Far");
    // Called in place of Frames, which could bring in a fixed step that syncs the colliders. The
    // query after it has to find the box in its new scene by itself.
    engine->FinishFrame();
    EXPECT_EQ(HitNames(Physics::RaycastAll(kForward)), (std::vector<std::string>{"Near box", "Far box"}));
    auto* collider = kept->GetComponent<Collider>();
    ASSERT_NE(collider->World(), nullptr);
    EXPECT_EQ(collider->World()->GetScene(), SceneManager::PersistentScene());

    Scene extra = SceneManager::CreateScene("Extra");
    SceneManager::MoveGameObjectToScene(kept, extra);
    // World() is read next with no query in between, so the move is synced by hand.
    Physics::SyncTransforms();
    EXPECT_EQ(collider->World(), Physics::GetWorld(extra));
    EXPECT_EQ(HitNames(Physics::GetWorld(extra)->RaycastAll(kForward)), std::vector<std::string>{"Near box"});
}

}  // namespace
