/*
 * Writes down the contact calls that objects receive and compares them as text with the calls each
 * side is due. Listen puts a ContactLog on an object and points it at the fixture's shared map;
 * each call then becomes an entry such as "CollisionEnter Floor @1", filed under the name of the
 * object that heard it. A test builds a scene, runs single fixed steps and reads the map. Step
 * numbers count from firstStep, so a test that runs several scenes in a row and checks timing has
 * to set it again before each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

using Logs = std::map<std::string, std::vector<std::string>>;

// Writes every contact call its object hears into a shared log under the object's name: enters and
// exits with the fixed step they came in, runs of stays once each.
class ContactLog : public Behaviour {
public:
    // This pointer and the next lead into the fixture and are read by Note without a check, so
    // Listen has to set them before the first contact.
    Logs* logs = nullptr;
    const long* firstStep = nullptr;  // entries count fixed steps from this one
    // Run after the call is written down, with the call's name and the other collider.
    std::function<void(ContactLog&, const std::string&, Collider&)> react;
    Collision lastCollision;

protected:
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }

private:
    void Note(const std::string& call, const Collision& collision) {
        // Stored before the entry is written, so that react can read the record of the very call
        // it runs for. Trigger calls leave the previous record in place.
        lastCollision = collision;
        Note(call, *collision.collider.Get());
    }
    void Note(const std::string& call, Collider& other) {
        auto& log = (*logs)[Name()];
        std::string entry = call + " " + other.Name();
        const bool stay = call.ends_with("Stay");
        // The step is the time divided by the step length, less the first step: at 0.12 s with
        // steps of 0.02 s and firstStep 5 it is 6 - 5 = 1. Rounding is needed because the division
        // can come out just under the whole number.
        if (!stay)
            entry += " @" + std::to_string(std::lround(Time::TimeSinceStart() / Time::FixedDeltaTime()) -
                                           *firstStep);
        // A stay is dropped when it equals the last entry, so a long touch leaves one line. With
        // two colliders touching at once their stays can alternate, and then each is written
        // again.
        if (!(stay && !log.empty() && log.back() == entry)) log.push_back(entry);
        // Comes last because react may destroy this object, and nothing of it is used afterwards.
        if (react) react(*this, call, other);
    }
};

constexpr double kStep = 0.02;  // seconds: one fixed step a frame

class ContactTest : public PhysicsTest {
public:
    void Steps(int count) { Frames(count, kStep); }

    ContactLog* Listen(GameObject& object) {
        // Both this map and the logs go by name, so listeners alive at the same time need
        // different names; a later object of the same name takes over the entry.
        made[object.Name()] = &object;
        auto* log = object.AddComponent<ContactLog>();
        log->logs = &logs;
        log->firstStep = &firstStep;
        return log;
    }
    // A box of the size at the position, listened to.
    BoxCollider* Box(const std::string& name, const glm::vec3& position,
                     const glm::vec3& size = glm::vec3(1.0f)) {
        auto* box = Place<BoxCollider>(name, position);
        box->size = size;
        Listen(box->GetGameObject());
        return box;
    }
    static Rigidbody* Body(Collider& collider, bool kinematic = false, bool gravity = true) {
        auto* body = collider.GetGameObject().AddComponent<Rigidbody>();
        body->isKinematic = kinematic;
        body->useGravity = gravity;
        return body;
    }

    // An object the test made, active or not; null once destroyed.
    GameObject* Object(const std::string& name) {
        // Null has two sources: a name that was never listened to, and a Ref whose object has been
        // destroyed since.
        auto it = made.find(name);
        return it == made.end() ? nullptr : it->second.Get();
    }

    Logs logs;
    long firstStep = 0;
    std::map<std::string, Ref<GameObject>> made;
};

// The entries without their step, for rows whose timing is the solver's business.
std::vector<std::string> Untimed(std::vector<std::string> entries) {
    // Cuts from " @" to the end, so "CollisionExit Floor @6" becomes "CollisionExit Floor". Stays
    // carry no step and pass unchanged.
    for (auto& entry : entries)
        if (auto at = entry.find(" @"); at != std::string::npos) entry.erase(at);
    return entries;
}

TEST_F(ContactTest, EachCaseGivesBothSidesTheirExactCalls) {
    struct Case {
        const char* name;
        // Builds the scene; the log is kept for the objects it names.
        std::function<void(ContactTest&)> build;
        // Run before each frame with the number of fixed steps done so far.
        std::function<void(int)> act;
        int steps;
        // The whole map is compared, so an object that heard nothing must be missing from it, and
        // an empty map means that no listener was called.
        Logs expected;
        bool timed = true;  // whether the steps in the entries are checked
    };
    // The floor's top and the crate's underside are both at y 0, so they touch from the first step
    // and the enter is due at @1.
    auto restingCrate = [](ContactTest& t) {
        t.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        Body(*t.Box("Crate", {0, 0.5f, 0}));
    };
    auto nothing = [](int) {};
    // The action runs before the step that follows, so its effect carries the next number: at(5,
    // ...) gives an exit at @6. Step and action are captured by value because the returned
    // function outlives this call.
    auto at = [](int step, const std::function<void()>& action) {
        return [step, action](int done) {
            if (done == step) action();
        };
    };
    // Moving a body away gives both sides an exit, as in the first row. Disabling or destroying
    // one side during contact gives none, so those rows end with a stay.
    const Case cases[] = {
        {"dynamic vs static",
         restingCrate,
         at(5, [this] { Object("Crate")->GetTransform().SetPosition({0, 5, 0}); }),
         8,
         {{"Crate", {"CollisionEnter Floor @1", "CollisionStay Floor", "CollisionExit Floor @6"}},
          {"Floor", {"CollisionEnter Crate @1", "CollisionStay Crate", "CollisionExit Crate @6"}}}},
        {"a resting body stays in contact while it sleeps",
         restingCrate,
         nothing,
         80,
         {{"Crate", {"CollisionEnter Floor @1", "CollisionStay Floor"}},
          {"Floor", {"CollisionEnter Crate @1", "CollisionStay Crate"}}}},
        {"dynamic vs kinematic moved by transform",
         [](ContactTest& t) {
             Body(*t.Box("Walker", {-3, 5, 0}), true);
             Body(*t.Box("Crate", {0, 5, 0}), false, false);
         },
         [this](int done) {
             // The faces start 2 m apart and meet after about 40 moves of 0.05 m. The remaining
             // moves push the crate, which has no gravity and drifts on when the walker stops, and
             // that brings the exit.
             if (done < 60) Object("Walker")->GetTransform().Translate({0.05f, 0, 0}, false);
         },
         100,
         {{"Walker", {"CollisionEnter Crate", "CollisionStay Crate", "CollisionExit Crate"}},
          {"Crate", {"CollisionEnter Walker", "CollisionStay Walker", "CollisionExit Walker"}}},
         false},
        {"trigger vs kinematic",
         [](ContactTest& t) {
             t.Box("Zone", {0, 0, 0}, glm::vec3(2.0f))->isTrigger = true;
             Body(*t.Box("Walker", {-5, 0, 0}), true);
         },
         [this](int done) {
             if (done == 3) Object("Walker")->GetTransform().SetPosition({0, 0, 0});
             if (done == 6) Object("Walker")->GetTransform().SetPosition({5, 0, 0});
         },
         8,
         {{"Zone", {"TriggerEnter Walker @4", "TriggerStay Walker", "TriggerExit Walker @7"}},
          {"Walker", {"TriggerEnter Zone @4", "TriggerStay Zone", "TriggerExit Zone @7"}}}},
        {"trigger vs static: no calls",
         [](ContactTest& t) {
             // The two overlap from the start, but neither has a Rigidbody, so no calls are due.
             t.Box("Zone", {0, 0, 0}, glm::vec3(2.0f))->isTrigger = true;
             t.Box("Rock", {0.5f, 0, 0});
         },
         nothing,
         5,
         {}},
        {"layer pair switched off",
         [restingCrate](ContactTest& t) {
             restingCrate(t);
             t.Object("Floor")->SetLayer(8);
             t.Object("Crate")->SetLayer(9);
             // The table is static, so this outlives the row and is undone at the end of the loop.
             Physics::IgnoreLayerCollision(8, 9);
         },
         nothing,
         5,
         {}},
        {"collider enabled while overlapping",
         [](ContactTest& t) {
             t.Box("Zone", {0, 0, 0}, glm::vec3(2.0f))->isTrigger = true;
             // Switched off before the first step, so the overlap begins when the collider is
             // enabled and not when something moves.
             t.Object("Zone")->GetComponent<BoxCollider>()->SetEnabled(false);
             Body(*t.Box("Walker", {0, 0, 0}), true);
         },
         at(3, [this] { Object("Zone")->GetComponent<BoxCollider>()->SetEnabled(true); }),
         6,
         {{"Zone", {"TriggerEnter Walker @4", "TriggerStay Walker"}},
          {"Walker", {"TriggerEnter Zone @4", "TriggerStay Zone"}}}},
        {"object activated while overlapping",
         [](ContactTest& t) {
             t.Box("Zone", {0, 0, 0}, glm::vec3(2.0f))->isTrigger = true;
             t.Object("Zone")->SetActive(false);
             Body(*t.Box("Walker", {0, 0, 0}), true);
         },
         at(3, [this] { Object("Zone")->SetActive(true); }),
         6,
         {{"Zone", {"TriggerEnter Walker @4", "TriggerStay Walker"}},
          {"Walker", {"TriggerEnter Zone @4", "TriggerStay Zone"}}}},
        {"collider disabled mid-contact",
         restingCrate,
         at(3, [this] { Object("Crate")->GetComponent<BoxCollider>()->SetEnabled(false); }),
         8,
         {{"Crate", {"CollisionEnter Floor @1", "CollisionStay Floor"}},
          {"Floor", {"CollisionEnter Crate @1", "CollisionStay Crate"}}}},
        {"object destroyed mid-contact",
         restingCrate,
         at(3, [this] { Destroy(Object("Crate")); }),
         8,
         {{"Crate", {"CollisionEnter Floor @1", "CollisionStay Floor"}},
          {"Floor", {"CollisionEnter Crate @1", "CollisionStay Crate"}}}},
        {"destroyed inside its enter call, told first",
         [restingCrate](ContactTest& t) {
             // The floor is gone before the crate's turn comes, so the crate's own enter call is
             // dropped and it has no log at all.
             restingCrate(t);
             // The floor was made first, so it is told first.
             t.Object("Floor")->GetComponent<ContactLog>()->react =
                 [](ContactLog& self, const std::string&, Collider&) { Destroy(&self.GetGameObject()); };
         },
         nothing,
         5,
         {{"Floor", {"CollisionEnter Crate @1"}}}},
        {"destroyed inside its enter call, told second",
         [restingCrate](ContactTest& t) {
             restingCrate(t);
             t.Object("Crate")->GetComponent<ContactLog>()->react =
                 [](ContactLog& self, const std::string&, Collider&) { Destroy(&self.GetGameObject()); };
         },
         nothing,
         5,
         {{"Floor", {"CollisionEnter Crate @1"}}, {"Crate", {"CollisionEnter Floor @1"}}}},
        {"the body's object hears its child's contacts",
         [](ContactTest& t) {
             t.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
             // The body and the listener are on Cart, the collider on its child. Cart therefore
             // hears of Floor, while Floor is told of the collider and writes Wheel, not Cart.
             auto* cart = GameObject::Create("Cart");
             cart->GetTransform().SetPosition({0, 0.5f, 0});
             cart->AddComponent<Rigidbody>();
             t.Listen(*cart);
             Place<BoxCollider>("Wheel", {0, 0, 0}, &cart->GetTransform());
         },
         nothing,
         3,
         {{"Cart", {"CollisionEnter Floor @1", "CollisionStay Floor"}},
          {"Floor", {"CollisionEnter Wheel @1", "CollisionStay Wheel"}}}},
        {"a trigger carried by a kinematic body meets a static collider",
         [](ContactTest& t) {
             auto* player = GameObject::Create("Player");
             player->GetTransform().SetPosition({-5, 0, 0});
             // Reach has no body of its own but belongs to this one, which is why it reports Rock
             // although two colliders without a body do not report each other.
             player->AddComponent<Rigidbody>()->isKinematic = true;
             t.Listen(*player);
             Place<SphereCollider>("Reach", {0, 0, 0}, &player->GetTransform())->isTrigger = true;
             t.Box("Rock", {0, 0, 0});
         },
         at(2, [this] { Object("Player")->GetTransform().SetPosition({0, 0, 0}); }),
         4,
         {{"Player", {"TriggerEnter Rock @3", "TriggerStay Rock"}},
          {"Rock", {"TriggerEnter Reach @3", "TriggerStay Reach"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        // Time runs on from row to row, so the count starts afresh here, before the first step of
        // the row. The listeners read it through their pointer.
        firstStep = std::lround(Time::TimeSinceStart() / Time::FixedDeltaTime());
        c.build(*this);
        for (int done = 0; done < c.steps; ++done) {
            c.act(done);
            Steps(1);
        }
        Logs actual = logs;
        Logs expected = c.expected;
        if (!c.timed)
            for (auto* side : {&actual, &expected})
                for (auto& [name, entries] : *side) entries = Untimed(entries);
        EXPECT_EQ(actual, expected);
        // The rows use the same names again, so what is left of this one has to go; the step that
        // follows lets the removal take effect before the next row is built.
        for (const char* name : {"Floor", "Crate", "Walker", "Zone", "Rock", "Cart", "Player"})
            if (auto* object = Object(name)) Destroy(object);
        Physics::IgnoreLayerCollision(8, 9, false);
        Steps(1);
    }
}

TEST_F(ContactTest, TheCollisionRecordDescribesTheOtherSide) {
    auto* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* ball = Place<SphereCollider>("Ball", {0, 2, 0});
    Rigidbody* body = Body(*ball);
    ContactLog* ballLog = Listen(ball->GetGameObject());
    ContactLog* floorLog = floor->GetGameObject().GetComponent<ContactLog>();
    glm::vec3 impact(0.0f);
    // The speed of the impact is copied during the enter call, because later stays overwrite
    // lastCollision.
    ballLog->react = [&](ContactLog&, const std::string& call, Collider&) {
        if (call == "CollisionEnter") impact = ballLog->lastCollision.relativeVelocity;
    };
    // The ball's underside starts 1.5 m above the floor, which takes about 0.55 s or 28 steps to
    // fall and ends at some 5.4 m/s. That fits in the 60 steps allowed and clears the bound of 4
    // below.
    for (int i = 0; i < 60 && logs["Ball"].empty(); ++i) Steps(1);
    ASSERT_FALSE(logs["Ball"].empty());

    const Collision& seenByBall = ballLog->lastCollision;
    EXPECT_EQ(seenByBall.collider.Get(), floor);
    EXPECT_EQ(seenByBall.gameObject.Get(), &floor->GetGameObject());
    EXPECT_EQ(seenByBall.rigidbody.Get(), nullptr);
    ASSERT_GE(seenByBall.ContactCount(), 1);
    const ContactPoint first = seenByBall.GetContact(0);
    ExpectNear(first.normal, {0, 1, 0}, "the normal points from the floor into the ball", 1e-3f);
    EXPECT_NEAR(first.point.y, 0.0f, 0.1f);
    EXPECT_EQ(first.thisCollider.Get(), ball);
    EXPECT_EQ(first.otherCollider.Get(), floor);
    // The floor's velocity less the falling ball's: upwards, about as fast as the ball fell.
    EXPECT_GT(impact.y, 4.0f);

    const Collision& seenByFloor = floorLog->lastCollision;
    EXPECT_EQ(seenByFloor.collider.Get(), ball);
    EXPECT_EQ(seenByFloor.rigidbody.Get(), body);
    ASSERT_GE(seenByFloor.ContactCount(), 1);
    ExpectNear(seenByFloor.GetContact(0).normal, {0, -1, 0}, "and from the ball into the floor", 1e-3f);
    EXPECT_EQ(seenByFloor.GetContact(7).thisCollider.Get(), nullptr) << "out of range reads empty";
}

TEST_F(ContactTest, CodeInsideAContactCallMayPushDisableDeactivateAndDestroy) {
    auto* floor = Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 5; ++i)
        crates.push_back(Body(*Box("Crate" + std::to_string(i), {i * 3.0f, 0.5f, 0})));
    // The floor was made first, so it hears each crate before that crate hears it, crates in order.
    floor->GetGameObject().GetComponent<ContactLog>()->react = [&](ContactLog&, const std::string& call,
                                                                   Collider& other) {
        // Acts once, while the calls for the other crates are still to come. The changes made here
        // must therefore cancel calls that are already due: crates 1 to 3 are heard by nobody,
        // while Crate0 and Crate4 still get theirs.
        if (call != "CollisionEnter" || other.Name() != "Crate0") return;
        crates[0]->AddForce({0, 5, 0}, ForceMode::VelocityChange);
        crates[1]->GetGameObject().SetActive(false);
        Destroy(&crates[2]->GetGameObject());
        crates[3]->GetComponent<BoxCollider>()->SetEnabled(false);
    };
    Steps(1);
    EXPECT_EQ(logs["Floor"],
              (std::vector<std::string>{"CollisionEnter Crate0 @1", "CollisionEnter Crate4 @1"}));
    EXPECT_EQ(logs["Crate0"], std::vector<std::string>{"CollisionEnter Floor @1"});
    EXPECT_TRUE(logs["Crate1"].empty());
    EXPECT_TRUE(logs["Crate2"].empty());
    EXPECT_TRUE(logs["Crate3"].empty());
    Steps(3);
    // Three steps at nearly 5 m/s lift the crate by about 0.28 m, far above the bound; a crate
    // left resting would stay near 0.5.
    EXPECT_GT(crates[0]->GetTransform().Position().y, 0.55f) << "the push took";
    EXPECT_EQ(logs["Floor"].back(), "CollisionStay Crate4") << "no exits for the crates taken away";
    crates[1]->GetGameObject().SetActive(true);
    Steps(2);
    // One step and then three have been run, so the first step after the crate is active again is
    // number 5.
    EXPECT_EQ(logs["Crate1"], (std::vector<std::string>{"CollisionEnter Floor @5", "CollisionStay Floor"}));
}

}  // namespace

namespace {

// A flat floor of 1 m squares (two triangles each) facing up, side x side of them from the origin.
std::shared_ptr<Mesh> TriangleFloor(int side) {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    // A row of squares has one more vertex than squares: side 16 gives 17 a row and 289 in all.
    const auto row = static_cast<std::uint32_t>(side + 1);
    for (int z = 0; z <= side; ++z)
        for (int x = 0; x <= side; ++x) positions.emplace_back(float(x), 0.0f, float(z));
    for (std::uint32_t z = 0; z < std::uint32_t(side); ++z)
        for (std::uint32_t x = 0; x < std::uint32_t(side); ++x) {
            // Vertices are stored row by row with x running fastest. For x 2, z 1 and side 16 this
            // is 1 * 17 + 2 = 19, and the triangles are 19, 36, 20 and 20, 36, 37. Going first
            // along z and then along x makes both face up.
            const std::uint32_t at = z * row + x;
            indices.insert(indices.end(), {at, at + row, at + 1, at + 1, at + row, at + row + 1});
        }
    return MakeMesh(std::move(positions), std::move(indices));
}

}  // namespace

// Rolling or sliding across the edges between a mesh floor's triangles, or rolling across a
// heightfield's, is one long touch: no exit and enter each time the shape crosses from one triangle to
// the next.
TEST_F(ContactTest, CrossingAMeshFloorsTrianglesIsOneTouch) {
    struct Case {
        const char* what;
        bool ball;
        glm::vec3 velocity;  // metres per second
        bool heightfield = false;
    };
    const Case cases[] = {
        {"a ball rolling along the rows", true, {4, 0, 0}},
        {"a ball rolling across them", true, {3, 0, 3}},
        {"a crate sliding", false, {5, 0, 1}},
        {"a ball rolling across a heightfield's cells", true, {3, 0, 3}, true},
        {"a ball rolling along a heightfield's rows", true, {4, 0, 0}, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The logs are not cleared between these cases, so each gets names of its own and starts
        // with an empty log.
        const std::string floorName = "Floor" + std::to_string(index);
        const std::string moverName = "Mover" + std::to_string(index);
        ++index;
        Collider* floor = nullptr;
        if (c.heightfield) {
            // The same 1 m cells, 16 of them a side from the origin.
            auto* field = Place<HeightfieldCollider>(floorName, {8, 0, 8});
            // 17 samples a side make 16 cells. The field is placed at (8, 8) to cover 0 to 16,
            // while the triangle mesh starts at its own origin and is placed at 0.
            field->columns = 17;
            field->heights = std::vector<float>(17 * 17, 0.0f);
            floor = field;
        } else {
            auto* mesh = Place<MeshCollider>(floorName, {0, 0, 0});
            mesh->mesh = TriangleFloor(16);
            floor = mesh;
        }
        Collider* mover = nullptr;
        if (c.ball) {
            mover = Place<SphereCollider>(moverName, {1.5f, 0.5f, 1.5f});
        } else {
            auto* box = Place<BoxCollider>(moverName, {1.5f, 0.5f, 1.5f});
            mover = box;
        }
        Rigidbody* body = Body(*mover);
        Listen(mover->GetGameObject());
        // Settled on the floor first, then sent off for 1.6 s.
        Steps(10);
        // The fastest mover covers 5 * 1.6 = 8 m and gets from x 1.5 to 9.5 at most, so it stays
        // on the 16 m floor and no real exit can occur.
        body->SetVelocity(c.velocity);
        // Rolling without slipping: spin is speed over the radius of 0.5, about the axis across
        // the motion. For 4 m/s along x that is -8 rad/s about z, which leaves the touching point
        // at rest.
        if (c.ball) body->SetAngularVelocity({c.velocity.z / 0.5f, 0.0f, -c.velocity.x / 0.5f});
        Steps(80);
        // A mover stuck on its first triangle would also show a single touch, so it has to be seen
        // crossing several squares.
        EXPECT_GT(mover->GetTransform().Position().x, 3.0f) << "it travelled";
        EXPECT_EQ(Untimed(logs[moverName]),
                  (std::vector<std::string>{"CollisionEnter " + floorName, "CollisionStay " + floorName}));
        Destroy(&floor->GetGameObject());
        Destroy(&mover->GetGameObject());
        Steps(1);
    }
}

// A trigger carried by a body that has come to rest on the ground rests with it, and wakes as
// something touches the body; what it reports stays true throughout.
TEST_F(ContactTest, ARestingItemsTriggerSleepsWithItsBodyAndWakesOnATouch) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* item = Box("Item", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody* itemBody = Body(*item);
    // The trigger has no body of its own and hangs on the item's. With a radius of 1 m it also
    // reaches the ground, so a false exit from Ground would show in its log.
    auto* pickup = Place<SphereCollider>("Pickup", {0, 0, 0}, &item->GetTransform());
    pickup->isTrigger = true;
    pickup->radius = 1.0f;
    Listen(pickup->GetGameObject());

    for (int i = 0; i < 200 && !itemBody->IsSleeping(); ++i) Steps(1);
    ASSERT_TRUE(itemBody->IsSleeping());
    // Two further steps let the trigger follow once its body is asleep.
    Steps(2);
    EXPECT_TRUE(pickup->IsSleeping()) << "the trigger rests with its body";

    // The ball rolls in at 6 m/s. It enters the trigger's sphere after about 0.3 s, while that
    // still sleeps, and strikes the item after about 0.4 s, well within the 60 steps. The enter
    // call is therefore owed from before the waking.
    auto* ball = Place<SphereCollider>("Ball", {3, 0.3f, 0});
    ball->radius = 0.3f;
    Rigidbody* ballBody = Body(*ball);
    ballBody->SetVelocity({-6, 0, 0});
    bool woke = false;
    for (int i = 0; i < 60 && !woke; ++i) {
        Steps(1);
        woke = !pickup->IsSleeping();
    }
    EXPECT_TRUE(woke) << "a touch on the body wakes its trigger";
    const auto& heard = logs["Pickup"];
    // Entries are matched by their beginning, because an enter or exit ends in a step number that
    // depends on the simulation.
    const auto heardOf = [&](const std::string& start) {
        return std::count_if(heard.begin(), heard.end(),
                             [&](const std::string& e) { return e.starts_with(start); });
    };
    EXPECT_EQ(heardOf("TriggerEnter Ball"), 1) << "the trigger tells of what it touched while it slept";
    EXPECT_EQ(heardOf("TriggerExit Ground"), 0) << "the ground never left";
}
