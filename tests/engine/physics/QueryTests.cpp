/*
 * Pins down what the physics queries report: rays, sphere casts, overlaps, closest points and
 * bounds. The tests place colliders around simple coordinates, so that each expected distance can
 * be worked out by hand, and most query straight away without running a frame, which means that
 * changed fields, layers and transforms must count at once. Where a table of cases shares one spot
 * in the world, each case destroys its object and runs a frame before the next is built, or the
 * old shape would get in the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, RaysMeetEachColliderKindAtItsSurface) {
    // Cases that expect a miss stop after hits; the remaining members keep their zero defaults and
    // are not compared.
    struct Case {
        const char* name;
        std::function<void(GameObject&)> build;
        Ray ray;
        bool hits;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        float distance = 0.0f;
    };
    // The returned builder captures by value, because the parameters of the outer lambda are gone
    // by the time a case runs it.
    auto box = [](glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
        return [=](GameObject& object) {
            auto* collider = object.AddComponent<BoxCollider>();
            collider->size = size;
            collider->center = center;
        };
    };
    // Direction 0, 1 or 2 lays the capsule along x, y or z. The height includes the caps: with
    // height 3 and radius 0.5 the cap centres sit 1 from the middle and the ends 1.5.
    auto capsule = [](int direction) {
        return [=](GameObject& object) {
            auto* collider = object.AddComponent<CapsuleCollider>();
            collider->radius = 0.5f;
            collider->height = 3.0f;
            collider->direction = direction;
        };
    };
    auto mesh = [](std::shared_ptr<Mesh> triangles, glm::vec3 scale = glm::vec3(1.0f)) {
        return [=](GameObject& object) {
            object.GetTransform().SetLocalScale(scale);
            object.AddComponent<MeshCollider>()->mesh = triangles;
        };
    };
    // The plane y = x, facing up and to -x.
    auto ramp = MakeMesh({{-5, -5, -5}, {0, 0, 5}, {5, 5, -5}}, {0, 1, 2});
    // Doubling x turns the ramp into y = x / 2, whose unit normal is (-1, 2, 0) / sqrt(5). Scaling
    // the old normal like a position would give a wrong direction. At x = 2 the surface is at y =
    // 1, so a ray from y = 10 travels 9.
    const float slope = 1.0f / std::sqrt(5.0f);
    auto floor = MeshFactory::CreatePlane();
    // Both rays cross the floor at (1, 0, 2) after 5 units, so only the side they come from
    // differs. A mesh is hit on its front alone, and a mirroring scale swaps which side that is.
    const Ray down({1, 5, 2}, {0, -1, 0});
    const Ray up({1, -5, 2}, {0, 1, 0});

    // Sphere: at y 0.5 the surface is sqrt(1 - 0.25) = 0.866 before the centre, so 10 - 0.866 =
    // 9.134. Capsule cap: its centre is at y 1, so the ray at y 1.3 is 0.3 above it and meets it
    // sqrt(0.25 - 0.09) = 0.4 before the middle, at distance 4.6; the offset (0.3, -0.4) divided
    // by the radius gives the normal (0.6, -0.8).
    const Case cases[] = {
        {"box face", box({2, 2, 2}), Ray({0.3f, 0.2f, -5}, {0, 0, 1}), true, {0.3f, 0.2f, -1}, {0, 0, -1}, 4},
        {"box with its centre moved",
         box({1, 1, 1}, {0, 0, 1}),
         Ray({0, 0, -5}, {0, 0, 1}),
         true,
         {0, 0, 0.5f},
         {0, 0, -1},
         5.5f},
        {"sphere off its axis",
         [](GameObject& object) { object.AddComponent<SphereCollider>()->radius = 1.0f; },
         Ray({0, 0.5f, -10}, {0, 0, 1}),
         true,
         {0, 0.5f, -0.866025f},
         {0, 0.5f, -0.866025f},
         9.133975f},
        {"upright capsule on its cap",
         capsule(1),
         Ray({0, 1.3f, -5}, {0, 0, 1}),
         true,
         {0, 1.3f, -0.4f},
         {0, 0.6f, -0.8f},
         4.6f},
        {"capsule along x on its side",
         capsule(0),
         Ray({0.8f, 10, 0}, {0, -1, 0}),
         true,
         {0.8f, 0.5f, 0},
         {0, 1, 0},
         9.5f},
        {"capsule along z end on",
         capsule(2),
         Ray({0, 0, -5}, {0, 0, 1}),
         true,
         {0, 0, -1.5f},
         {0, 0, -1},
         3.5f},
        {"mesh floor from above", mesh(floor), down, true, {1, 0, 2}, {0, 1, 0}, 5},
        {"mesh floor from below", mesh(floor), up, false},
        {"mirrored mesh floor from below", mesh(floor, {1, -1, 1}), up, true, {1, 0, 2}, {0, -1, 0}, 5},
        {"mirrored mesh floor from above", mesh(floor, {1, -1, 1}), down, false},
        {"stretched ramp",
         mesh(ramp, {2, 1, 1}),
         Ray({2, 10, 0}, {0, -1, 0}),
         true,
         {2, 1, 0},
         {-slope, 2 * slope, 0},
         9},
        {"mesh taken from the renderer",
         [](GameObject& object) {
             object.AddComponent<MeshRenderer>()->mesh = MeshFactory::CreateBox(glm::vec3(2.0f));
             // Left without a mesh of its own, the collider uses the one on the renderer beside
             // it. The box of size 2 has its near face at z -1, 4 from the ray's start.
             object.AddComponent<MeshCollider>();
         },
         Ray({0, 0, -5}, {0, 0, 1}),
         true,
         {0, 0, -1},
         {0, 0, -1},
         4},
    };
    for (const auto& c : cases) {
        auto* object = GameObject::Create(c.name);
        c.build(*object);
        RaycastHit hit;
        bool found = Physics::Raycast(c.ray, hit);
        // A wrong answer ends the whole test here, before its object is destroyed, since later
        // cases would meet the leftover shape.
        ASSERT_EQ(found, c.hits) << c.name;
        if (found) {
            ExpectNear(hit.point, c.point, std::string(c.name) + " point");
            ExpectNear(hit.normal, c.normal, std::string(c.name) + " normal");
            EXPECT_NEAR(hit.distance, c.distance, kTolerance) << c.name;
            EXPECT_EQ(hit.GetGameObject(), object) << c.name;
        }
        // Every case stands at the origin, so the shape must be gone before the next one; the
        // frame lets the destruction take effect.
        Destroy(object);
        Frames(1);
    }
}

TEST_F(QueryTest, MaximumDistanceCutsTheRayShort) {
    Place<BoxCollider>("Box", {0, 0, 5});  // front face 4.5 away
    // The limits bracket the face at 4.5 by 0.01 on each side. Zero, negative and NaN lengths must
    // give a plain miss and not an endless ray.
    const struct {
        float maxDistance;
        bool hits;
    } cases[] = {{4.49f, false}, {4.51f, true},  {kInfinity, true},
                 {0.0f, false},  {-1.0f, false}, {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cases)
        EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), c.maxDistance), c.hits) << c.maxDistance;

    Place<BoxCollider>("Far", {20000, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), hit));
    // Near 20000 neighbouring floats are about 0.002 apart, so the usual tolerance of 0.001 would
    // be finer than the number itself can hold.
    EXPECT_NEAR(hit.distance, 19999.5f, 0.01f) << "an endless ray stays precise far out";
}

TEST_F(QueryTest, LayerMasksChooseTheLayersARaySees) {
    // Both boxes lie on the same ray, so the result shows whether the mask is applied before the
    // nearest hit is picked: with layer 5 alone, the box in front must not block the one behind.
    Place<BoxCollider>("Near", {0, 0, 5})->GetGameObject().SetLayer(3);
    Place<BoxCollider>("Far", {0, 0, 9})->GetGameObject().SetLayer(5);
    const struct {
        LayerMask mask;
        const char* expected;  // null: nothing
    } cases[] = {{LayerMask::Everything(), "Near"},
                 {LayerMask::Of(5), "Far"},
                 {LayerMask::Of(3).Add(5), "Near"},
                 {LayerMask::Of(0), nullptr},
                 {LayerMask::Nothing(), nullptr}};
    for (const auto& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, kInfinity, c.mask);
        EXPECT_EQ(found, c.expected != nullptr) << c.mask.bits;
        // The check for null keeps an unexpected hit from being compared with a null name; the
        // expectation above has already reported it.
        if (found && c.expected) {
            EXPECT_EQ(hit.GetGameObject()->Name(), c.expected) << c.mask.bits;
        }
    }

    // Both boxes are now on layer 3, so a mask that saw only Near a moment ago must give both,
    // with no frame in between.
    GameObject::Find("Far")->SetLayer(3);
    EXPECT_EQ(HitNames(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), kInfinity, LayerMask::Of(3))),
              (std::vector<std::string>{"Near", "Far"}))
        << "a layer changed after the collider was made counts at once";
}

TEST_F(QueryTest, TriggersAreSeenByNoQuery) {
    auto* trigger = Place<BoxCollider>("Trigger", {0, 0, 3});
    trigger->isTrigger = true;
    Place<BoxCollider>("Solid", {0, 0, 8});
    const Ray ray({0, 0, 0}, {0, 0, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Solid");
    EXPECT_EQ(HitNames(Physics::RaycastAll(ray)), std::vector<std::string>{"Solid"});
    ASSERT_TRUE(Physics::SphereCast(ray, 0.25f, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Solid");
    // The sphere is centred on the trigger itself, so an empty result can only come from leaving
    // triggers out.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 1.0f).empty());

    trigger->isTrigger = false;
    // The box's near face is at 3 - 0.5 = 2.5; no frame runs between the change and the ray.
    EXPECT_NEAR(HitDistance(ray), 2.5f, kTolerance) << "a collider that stops being a trigger is hit at once";
}

TEST_F(QueryTest, ARayStartingInsideAShapePassesOutOfIt) {
    const std::function<void(GameObject&)> shapes[] = {
        [](GameObject& object) { object.AddComponent<BoxCollider>()->size = glm::vec3(2.0f); },
        [](GameObject& object) { object.AddComponent<SphereCollider>()->radius = 1.0f; },
        [](GameObject& object) { object.AddComponent<CapsuleCollider>(); },
    };
    // This box lies well outside each of the shapes, so it is the only right answer when the shape
    // around the ray's start is ignored on the way out.
    Place<BoxCollider>("Beyond", {0, 0, 10});
    for (const auto& shape : shapes) {
        auto* inside = GameObject::Create("Around the origin");
        shape(*inside);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
        EXPECT_EQ(hit.GetGameObject()->Name(), "Beyond");
        Destroy(inside);
        Frames(1);
    }
}

TEST_F(QueryTest, RaycastAllGivesEachColliderOnceNearestFirst) {
    // The boxes are made out of order, so the expected names hold only if the hits are sorted by
    // distance and not by creation.
    Place<BoxCollider>("Nine", {0, 0, 9});
    Place<BoxCollider>("Three", {0, 0, 3});
    Place<BoxCollider>("Six", {0, 0, 6});
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    // Both squares face the ray and belong to one mesh. The ray also runs through the diagonal
    // shared by each square's two triangles, so several triangles could answer, yet the collider
    // may appear only once.
    AddSquareFacingBack(positions, indices, 12);
    AddSquareFacingBack(positions, indices, 13);
    Place<MeshCollider>("Twin walls", {0, 0, 0})->mesh = MakeMesh(positions, indices);

    auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(HitNames(hits), (std::vector<std::string>{"Three", "Six", "Nine", "Twin walls"}));
    std::vector<float> distances;
    for (const auto& hit : hits) distances.push_back(hit.distance);
    ASSERT_EQ(distances.size(), 4u);
    EXPECT_NEAR(distances[0], 2.5f, kTolerance);
    EXPECT_NEAR(distances[3], 12.0f, kTolerance) << "a mesh gives its nearest face";
    // The limit of 7 is past the near face of Six at 5.5 and short of that of Nine at 8.5.
    EXPECT_EQ(HitNames(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 7.0f)),
              (std::vector<std::string>{"Three", "Six"}));
}

TEST_F(QueryTest, AHitNamesItsColliderAndReadsEmptyOnceTheColliderIsGone) {
    auto* box = Place<BoxCollider>("Box", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.GetGameObject(), &box->GetGameObject());
    EXPECT_EQ(hit.GetTransform(), &box->GetTransform());

    // The hit outlives the object it names. Its collider must turn empty by itself, and both
    // getters must then return null instead of reaching into a destroyed object.
    Destroy(&box->GetGameObject());
    Frames(1);
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.GetGameObject(), nullptr);
    EXPECT_EQ(hit.GetTransform(), nullptr);
}

TEST_F(QueryTest, SphereCastsStopWhereTheSphereFirstTouches) {
    Place<BoxCollider>("Front", {0, 0, 5})->size = glm::vec3(2.0f);  // faces at z 4 and 6
    Place<BoxCollider>("Back", {0, 0, 10})->size = glm::vec3(4.0f);  // front face at z 8
    const struct {
        const char* name;
        glm::vec3 origin;
        const char* expected;
        float distance;
        glm::vec3 point;
    } cases[] = {
        {"from before the first box", {0, 0, 0}, "Front", 3.5f, {0, 0, 4}},
        {"past its side", {0, 1.6f, 0}, "Back", 7.5f, {0, 1.6f, 8}},
        {"overlapping the first box at the start", {0, 0, 3.8f}, "Back", 3.7f, {0, 0, 8}},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast(Ray(c.origin, {0, 0, 1}), 0.5f, hit)) << c.name;
        EXPECT_EQ(hit.GetGameObject()->Name(), c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, kTolerance) << c.name;
        ExpectNear(hit.point, c.point, c.name);
        ExpectNear(hit.normal, {0, 0, -1}, c.name);
    }
}

TEST_F(QueryTest, OverlapSphereFindsWhatTouchesItOnTheMaskedLayers) {
    Place<BoxCollider>("Box", {0, 0, 0})->GetGameObject().SetLayer(2);  // faces at ±0.5
    Place<SphereCollider>("Ball", {3, 0, 0});                           // surface from x 2.5
    auto* capsule = Place<CapsuleCollider>("Capsule", {0, 0, 3});       // upright, side from z 2.5
    capsule->GetGameObject().SetLayer(4);
    Place<MeshCollider>("Floor", {0, -2, 0})->mesh = MeshFactory::CreatePlane();
    // Radii 2.6 and 2.4 bracket the ball and the capsule, both 2.5 away, while the floor at 2 is
    // within either. The mask of layers 2 and 4 drops the ball and the floor, which were given no
    // layer. A small sphere between the shapes and one with a negative radius find nothing.
    const struct {
        glm::vec3 center;
        float radius;
        LayerMask mask;
        std::vector<std::string> expected;
    } cases[] = {
        {{0, 0, 0}, 1.0f, LayerMask::Everything(), {"Box"}},
        {{0, 0, 0}, 2.6f, LayerMask::Everything(), {"Ball", "Box", "Capsule", "Floor"}},
        {{0, 0, 0}, 2.4f, LayerMask::Everything(), {"Box", "Floor"}},
        {{0, 0, 0}, 2.6f, LayerMask::Of(2).Add(4), {"Box", "Capsule"}},
        {{1.5f, 0.5f, 1.5f}, 0.1f, LayerMask::Everything(), {}},
        {{0, 0, 0}, -1.0f, LayerMask::Everything(), {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (Collider* collider : Physics::OverlapSphere(c.center, c.radius, c.mask))
            names.push_back(collider->Name());
        // Sorting makes the comparison independent of the order in which the overlaps are
        // returned.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected) << c.radius << " around (" << c.center.x << ", " << c.center.y << ", "
                                     << c.center.z << ")";
    }
}

TEST_F(QueryTest, ClosestPointsAndBoundsFollowTheShapeAsPlaced) {
    // The builder runs inside the loop, so only one case's collider exists at a time although
    // several cases share a builder.
    struct Case {
        const char* name;
        std::function<Collider*()> build;
        glm::vec3 probe;
        glm::vec3 closest;
        glm::vec3 boundsCenter;
        glm::vec3 boundsExtents;
    };
    auto turnedBox = [] {
        auto* box = Place<BoxCollider>("Turned box", {1, 2, 3});
        box->size = {2, 4, 6};
        // A quarter turn about y swaps the x and z sizes: half sizes (1, 2, 3) become world
        // extents (3, 2, 1), which puts the far x face at 1 + 3 = 4.
        box->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        return box;
    };
    auto stretchedBall = [] {
        auto* ball = Place<SphereCollider>("Stretched ball", {0, 0, 0});
        // A sphere stays round under an uneven scale and takes the largest factor: 0.5 * 3 = 1.5
        // in all directions.
        ball->GetTransform().SetLocalScale({1, 3, 2});
        return ball;
    };
    auto raisedCapsule = [] {
        auto* capsule = Place<CapsuleCollider>("Capsule", {2, 0, 0});
        // The raised centre and half of the height put the top at 1 + 1.5 = 2.5.
        capsule->center = {0, 1, 0};
        capsule->height = 3.0f;
        return capsule;
    };
    auto floor = [] {
        auto* mesh = Place<MeshCollider>("Floor", {0, 1, 0});
        mesh->mesh = MeshFactory::CreatePlane();
        return mesh;
    };
    // A probe inside a solid shape comes back unchanged. A mesh has no inside: its closest point
    // lies on the surface from above and below alike, and past the edge it stops at the rim, x 5.
    // Its bounds may be flat, with a y extent of 0.
    const Case cases[] = {
        {"box, from outside", turnedBox, {10, 2, 3}, {4, 2, 3}, {1, 2, 3}, {3, 2, 1}},
        {"box, from inside", turnedBox, {1.5f, 2.5f, 3}, {1.5f, 2.5f, 3}, {1, 2, 3}, {3, 2, 1}},
        {"sphere takes the largest scale",
         stretchedBall,
         {0, 5, 0},
         {0, 1.5f, 0},
         {0, 0, 0},
         {1.5f, 1.5f, 1.5f}},
        {"capsule, above its cap", raisedCapsule, {2, 10, 0}, {2, 2.5f, 0}, {2, 1, 0}, {0.5f, 1.5f, 0.5f}},
        {"capsule, beside it", raisedCapsule, {5, 1, 0}, {2.5f, 1, 0}, {2, 1, 0}, {0.5f, 1.5f, 0.5f}},
        {"mesh, above", floor, {2, 5, 3}, {2, 1, 3}, {0, 1, 0}, {5, 0, 5}},
        {"mesh, below", floor, {1, -3, 1}, {1, 1, 1}, {0, 1, 0}, {5, 0, 5}},
        {"mesh, past its edge", floor, {8, 1, 0}, {5, 1, 0}, {0, 1, 0}, {5, 0, 5}},
    };
    for (const auto& c : cases) {
        Collider* collider = c.build();
        ExpectNear(collider->ClosestPoint(c.probe), c.closest, std::string(c.name) + " closest point");
        Bounds bounds = collider->Bounds();
        ExpectNear(bounds.center, c.boundsCenter, std::string(c.name) + " bounds centre");
        ExpectNear(bounds.extents, c.boundsExtents, std::string(c.name) + " bounds extents");
        Destroy(&collider->GetGameObject());
        Frames(1);
    }
}

}  // namespace
