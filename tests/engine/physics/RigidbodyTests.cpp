/*
 * Exercises rigid bodies over time: falling, pushes, drag, kinematic motion, teleports, compound
 * shapes, refused values and frozen axes. A test builds colliders with bodies, advances the world
 * in fixed steps of 0.02 s and compares pose or velocity with hand-worked numbers. Control runs
 * both ways: the simulation writes a dynamic body's pose to its transform, while a transform moved
 * from outside overrides the body. Many tests run a step before pushing, so that the body is in
 * the simulation with its settings applied.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFactory.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr double kStep = 0.02;  // seconds: one fixed step a frame

class RigidbodyTest : public PhysicsTest {
protected:
    // Passing the step length ties frames to physics steps, so a count converts straight to time:
    // 50 steps are one second.
    void Steps(int count) { Frames(count, kStep); }

    // A wide static floor whose top is at y = 0.
    static void Floor() {
        auto* floor = Place<BoxCollider>("Floor", {0, -0.5f, 0});
        floor->size = {100, 1, 100};
    }

    // A unit box with a body, its centre at the position.
    static Rigidbody* Crate(const std::string& name, const glm::vec3& position) {
        auto* box = Place<BoxCollider>(name, position);
        return box->GetGameObject().AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, ABodyFallsWithGravityAndWritesItsPoseBackEveryStep) {
    Rigidbody* body = Crate("Crate", {0, 10, 0});
    // Exact free fall is 4.905 m. An integrator that updates speed before position would give 9.81
    // * 0.0004 * 1275 = 5.003 m, so the tolerance has to leave room for that.
    Steps(50);  // one second
    // Free fall: about 4.9 m in a second, with the solver's step by step integration.
    EXPECT_NEAR(body->GetTransform().Position().y, 10.0f - 4.9f, 0.15f);
    EXPECT_NEAR(body->Velocity().y, -9.81f, 0.05f);

    body->useGravity = false;
    // Switching gravity off does not remove the speed already gained, so it is cleared as well.
    body->SetVelocity({0, 0, 0});
    const glm::vec3 held = body->GetTransform().Position();
    Steps(10);
    ExpectNear(body->GetTransform().Position(), held, "without gravity it stays");
}

TEST_F(RigidbodyTest, ForceModesWeighInMassAndTimeAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s along x after one step for a push of 10 on 2 kg
    };
    // The expected speeds are 0.1, 0.2, 5 and 10. Only the first two depend on the step length,
    // and only Force and Impulse are divided by the mass.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * static_cast<float>(kStep)},
        {ForceMode::Acceleration, 10.0f * static_cast<float>(kStep)},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const auto& c : cases) {
        Rigidbody* body = Crate("Crate", {0, 10, 0});
        body->mass = 2.0f;
        body->useGravity = false;
        // This step lets the new mass and gravity setting take hold before the push.
        Steps(1);
        body->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
        Destroy(&body->GetGameObject());
        Steps(1);
    }
}

TEST_F(RigidbodyTest, TorqueAndOffCentrePushesTurnTheBody) {
    Rigidbody* spun = Crate("Spun", {0, 10, 0});
    // The bodies stand 5 m apart so that neither touches the other while turning.
    Rigidbody* pushed = Crate("Pushed", {5, 10, 0});
    for (Rigidbody* body : {spun, pushed}) body->useGravity = false;
    Steps(1);
    spun->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    // The push acts 0.5 m along +x from the centre. The whole impulse still goes into linear
    // speed, 1 m/s for 1 kg, and the turn comes on top of it.
    pushed->AddForceAtPosition({0, 0, 1}, {5.5f, 10, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(spun->AngularVelocity().y, 1.0f, 1e-3f);
    EXPECT_NEAR(pushed->Velocity().z, 1.0f, 1e-3f);
    // A push in +z at +x of the centre turns it about -y.
    EXPECT_LT(pushed->AngularVelocity().y, -0.1f);
}

TEST_F(RigidbodyTest, ExplosionsFallOffLinearlyAndTheModifierLifts) {
    struct Case {
        const char* name;
        glm::vec3 position;  // of a unit sphere, radius 0.5
        float upwards;
        float expectedSpeed;  // after an impulse of power 10 from the origin, radius 3, on 1 kg
        bool lifts;
    };
    // The falloff is measured to the sphere's surface and not to its centre. At 1.5 that is 1 m,
    // giving 6.67; at 2.5 it is 2 m, giving 3.33; at 4 it is 3.5 m, outside the radius. The lifted
    // case keeps the speed of the near one, so the modifier tilts the push without changing its
    // strength.
    const Case cases[] = {
        // The nearest point is 1 m away: a third of the way out, two thirds of the power.
        {"near", {1.5f, 0, 0}, 0.0f, 10.0f * (1.0f - 1.0f / 3.0f), false},
        {"further", {2.5f, 0, 0}, 0.0f, 10.0f * (1.0f - 2.0f / 3.0f), false},
        {"beyond the radius", {4.0f, 0, 0}, 0.0f, 0.0f, false},
        {"lifted", {1.5f, 0, 0}, 2.0f, 10.0f * (1.0f - 1.0f / 3.0f), true},
    };
    for (const auto& c : cases) {
        auto* sphere = Place<SphereCollider>(c.name, c.position);
        auto* body = sphere->GetGameObject().AddComponent<Rigidbody>();
        body->useGravity = false;
        Steps(1);
        body->AddExplosionForce(10.0f, {0, 0, 0}, 3.0f, c.upwards, ForceMode::Impulse);
        // The velocity is read without another step: an impulse must show at once.
        const glm::vec3 velocity = body->Velocity();
        EXPECT_NEAR(glm::length(velocity), c.expectedSpeed, 1e-3f) << c.name;
        // With no speed expected there is no direction to check.
        if (c.expectedSpeed > 0.0f) {
            EXPECT_GT(velocity.x, 0.0f) << c.name;
        }
        if (c.lifts) {
            EXPECT_GT(velocity.y, 0.5f * velocity.x) << c.name;
        } else {
            EXPECT_NEAR(velocity.y, 0.0f, 1e-4f) << c.name;
        }
        Destroy(&sphere->GetGameObject());
        Steps(1);
    }
}

TEST_F(RigidbodyTest, DragOfThreeBringsARollingItemToRestWithinASecond) {
    Floor();
    auto roll = [&](float drag) {
        auto* sphere = Place<SphereCollider>("Item", {0, 0.25f, 0});
        sphere->radius = 0.25f;
        auto* body = sphere->GetGameObject().AddComponent<Rigidbody>();
        // The item settles on the floor first, so that it starts in contact.
        Steps(5);
        body->SetVelocity({2, 0, 0});
        // A spin of -8 about z moves the contact point at -2 m/s, which cancels the forward 2 m/s.
        // The item rolls without sliding, and friction has nothing to slow.
        body->SetAngularVelocity({0, 0, -8});  // rolling: 2 m/s over a 0.25 m radius
        body->drag = drag;
        Steps(50);
        const float speed = glm::length(body->Velocity());
        // The second roll starts from the same place, so the first item has to be gone.
        Destroy(&sphere->GetGameObject());
        Steps(1);
        return speed;
    };
    EXPECT_GT(roll(0.0f), 1.0f) << "without drag it rolls on";
    EXPECT_LT(roll(3.0f), 0.1f) << "drag 3 stops it";
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Floor();
    auto* pusher = Place<BoxCollider>("Pusher", {-2, 0.5f, 0});
    auto* kinematic = pusher->GetGameObject().AddComponent<Rigidbody>();
    kinematic->isKinematic = true;
    Rigidbody* crate = Crate("Crate", {0, 0.5f, 0});
    Steps(5);
    // Walk the pusher by transform through where the crate stands.
    for (int i = 0; i < 60; ++i) {
        // Each step moves the pusher 0.05 m, which is 2.5 m/s, and 60 of them take it from -2 to
        // 1. Its front face then stands at 1.5, so a crate whose centre is beyond that was carried
        // along and not passed through.
        pusher->GetTransform().Translate({0.05f, 0, 0}, false);
        Steps(1);
    }
    EXPECT_NEAR(pusher->GetTransform().Position().x, 1.0f, 1e-4f) << "the transform alone moves it";
    EXPECT_GT(crate->GetTransform().Position().x, 1.5f) << "the crate was pushed ahead";
    EXPECT_FALSE(kinematic->IsSleeping());
}

TEST_F(RigidbodyTest, MovingADynamicBodysTransformTeleportsIt) {
    Rigidbody* body = Crate("Crate", {0, 10, 0});
    Steps(10);
    // The body is already falling and writes its pose back every step, so the new position
    // survives only if it is taken over before the next write. One step of falling costs far less
    // than the 0.5 m allowed.
    body->GetTransform().SetPosition({5, 20, 0});
    Steps(1);
    EXPECT_NEAR(body->GetTransform().Position().x, 5.0f, 1e-4f);
    EXPECT_GT(body->GetTransform().Position().y, 19.5f);
}

TEST_F(RigidbodyTest, CollidersBelowABodyMakeOneShapeAndReportTheirAttachedBody) {
    auto* root = GameObject::Create("Cart");
    root->GetTransform().SetPosition({0, 5, 0});
    auto* body = root->AddComponent<Rigidbody>();
    auto* own = root->AddComponent<BoxCollider>();
    auto* wheel = Place<SphereCollider>("Wheel", {1, 0, 0}, &root->GetTransform());
    auto* cargo = GameObject::Create("Cargo", &root->GetTransform());
    // The cargo has a body of its own below the cart's, so the search for a collider's body must
    // stop at the first one found going up.
    auto* cargoBody = cargo->AddComponent<Rigidbody>();
    auto* cargoBox = Place<BoxCollider>("Crate", {0, 0, 0}, &cargo->GetTransform());
    auto* loose = Place<BoxCollider>("Loose", {10, 0, 0});

    EXPECT_EQ(own->AttachedRigidbody(), body);
    EXPECT_EQ(wheel->AttachedRigidbody(), body);
    EXPECT_EQ(cargoBox->AttachedRigidbody(), cargoBody) << "the nearest body wins";
    EXPECT_EQ(loose->AttachedRigidbody(), nullptr);

    // One body: the wheel falls with the cart and keeps its place on it.
    Steps(20);
    const glm::vec3 offset = wheel->GetTransform().Position() - root->GetTransform().Position();
    // The cart may turn while it falls, so the offset is compared in its rotated frame.
    ExpectNear(offset, root->GetTransform().Rotation() * glm::vec3(1, 0, 0), "the wheel stays on the cart");
    EXPECT_LT(root->GetTransform().Position().y, 5.0f);

    // A ray finds the wheel as a collider of its own, on the cart's body.
    RaycastHit hit;
    const glm::vec3 at = wheel->GetTransform().Position();
    ASSERT_TRUE(Physics::Raycast(Ray(at + glm::vec3(0, 0, -5), {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider.Get(), wheel);

    // No step follows: the lookup must pass over a disabled body at once and go on to the cart's.
    cargoBody->SetEnabled(false);
    EXPECT_EQ(cargoBox->AttachedRigidbody(), body) << "without its own body the crate rides on the cart";
}

TEST_F(RigidbodyTest, BadValuesAreLoggedOnceAndKeepTheBodyOutUntilFixed) {
    LogCapture log;
    Floor();
    // This healthy body stands aside to show at the end that bad ones did not disturb the rest of
    // the simulation.
    Rigidbody* neighbour = Crate("Neighbour", {3, 0.5f, 0});
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> spoil;
        std::function<void(Rigidbody&)> fix;
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"zero mass", [](Rigidbody& b) { b.mass = 0.0f; }, [](Rigidbody& b) { b.mass = 1.0f; }, "mass"},
        {"negative mass", [](Rigidbody& b) { b.mass = -2.0f; }, [](Rigidbody& b) { b.mass = 1.0f; }, "mass"},
        {"position not a number", [nan](Rigidbody& b) { b.GetTransform().SetPosition({nan, 0, 0}); },
         [](Rigidbody& b) { b.GetTransform().SetPosition({0, 0.5f, 0}); }, "not a number"},
    };
    for (const auto& c : cases) {
        Rigidbody* body = Crate(c.name, {0, 0.5f, 0});
        // The body takes part normally first, and the log is then cleared, so that what follows
        // comes from the spoiled value alone.
        Steps(2);
        log.Clear();
        c.spoil(*body);
        // Five steps with a bad value must give one message and not one for each step.
        Steps(5);
        EXPECT_FALSE(body->InSimulation()) << c.name;
        EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.name)) << c.name << ": the message names the object";
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.name;
        c.fix(*body);
        // One step after the repair is enough to bring the body back, with no call to re-add it.
        Steps(1);
        EXPECT_TRUE(body->InSimulation()) << c.name << ", fixed";
        Destroy(&body->GetGameObject());
        Steps(1);
    }

    log.Clear();
    Rigidbody* body = Crate("Pushed by nothing", {0, 0.5f, 0});
    // Three calls with NaN share a single message. Unlike a bad mass or position, they are dropped
    // and leave the body in the simulation.
    body->AddForce({nan, 0, 0});
    body->AddForce({nan, 0, 0});
    body->SetVelocity({0, nan, 0});
    Steps(5);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u) << "a refused push is told once";
    EXPECT_TRUE(std::isfinite(body->GetTransform().Position().x));
    EXPECT_TRUE(body->InSimulation());

    log.Clear();
    auto* flat = Place<BoxCollider>("Flat", {6, 5, 0});
    flat->size = glm::vec3(0.0f);
    flat->GetGameObject().AddComponent<Rigidbody>();
    Steps(5);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Flat"));
    // Cast from y 10 with length 6, the ray ends at y 4: past the flat box at 5 but short of the
    // floor, which would otherwise be hit.
    EXPECT_FALSE(Physics::Raycast(Ray({6, 10, 0}, {0, -1, 0}), 6.0f)) << "a shape of no size is left out";
    EXPECT_NEAR(neighbour->GetTransform().Position().y, 0.5f, 0.05f) << "the others go on as before";
}

TEST_F(RigidbodyTest, FrozenAxesHoldStill) {
    Rigidbody* body = Crate("Crate", {0, 10, 0});
    // Gravity stays on, so holding y at 10 shows that the frozen axis resists it too.
    body->freezePositionY = true;
    body->freezeRotationZ = true;
    Steps(1);
    // Free along x, the body covers 3 * 0.02 * 10 = 0.6 m, which clears the 0.5 asked for below;
    // the spin about the frozen z must come to nothing.
    body->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    body->AddTorque({0, 0, 5}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(body->GetTransform().Position().y, 10.0f, 1e-4f);
    EXPECT_GT(body->GetTransform().Position().x, 0.5f);
    EXPECT_NEAR(body->AngularVelocity().z, 0.0f, 1e-5f);
}

}  // namespace
