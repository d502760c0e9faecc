/*
 * Tests particle emission, movement, lifetime and loading, then how the particles look when drawn.
 * The simulation tests run frames of a fixed length and look at counts, positions and velocities,
 * with no picture involved. Most set-ups pass through one helper that configures a system while
 * its object is inactive, since activation is what starts it playing. The loading tests build
 * systems from JSON through a type registry installed for the length of the test. The drawing
 * tests at the end use the render fixture and check pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/EngineCoreTypes.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Short enough that events 0.1 s apart fall into different frames.
constexpr double FrameSeconds = 1.0 / 60.0;  // seconds

// Make switches off continuous emission and looping, so a test sees only what it asks for. The
// returned reference is not an owner: the object lives until it is destroyed, and the table tests
// destroy it after each case.
class ParticleSystemTest : public testing_support::EngineTest {
protected:
    // A system on an inactive object, so the caller sets it up before it starts playing.
    static ParticleSystem& Make(const std::function<void(ParticleSystem&)>& setUp) {
        auto* object = GameObject::Create("Effect");
        // Must come before AddComponent. On an active object the system could start with its
        // default settings before setUp has changed them.
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->rateOverTime = 0;
        // Longer than the runs of the tests that leave it alone, so for them the particle count
        // equals the number emitted.
        system->startLifetime = 10;
        system->looping = false;
        // A fixed seed makes the random choices the same on every run.
        system->randomSeed = 7;
        setUp(*system);
        object->SetActive(true);
        return *system;
    }

    // Runs frames until the given time has passed (seconds).
    void RunFor(double seconds) {
        // Rounds to the nearest frame: 0.1 s gives 6 frames. Plain truncation could lose a frame
        // when the division comes out a hair below a whole number.
        int frames = static_cast<int>(seconds / FrameSeconds + 0.5);
        Frames(frames, FrameSeconds);
    }
};

// Sits on the same object as the particle system and counts the calls, so a test can tell one
// notice from several.
class Recorder : public Behaviour, public IParticleSystemStoppedHandler {
public:
    int stopped = 0;
    void OnParticleSystemStopped() override { ++stopped; }
};

// Each case plays a new system for a set time and compares the number of living particles. No case
// runs past the 10 s lifetime, so that number is also how many were emitted.
TEST_F(ParticleSystemTest, BurstsAndRateEmitTheirCounts) {
    struct Case {
        const char* label;
        std::function<void(ParticleSystem&)> setUp;
        double seconds;
        int expected;
    };
    // The burst values are time, count, cycles, interval and probability. The burst of 10 with 3
    // cycles fires at 0, 0.1 and 0.2 s, making 30 well before 0.5 s. A probability of 0 suppresses
    // the burst altogether.
    const Case cases[] = {
        {"one burst at the start", [](ParticleSystem& s) { s.bursts = {{0.0f, 30}}; }, 0.1, 30},
        {"a burst later in the cycle waits for its time", [](ParticleSystem& s) { s.bursts = {{0.5f, 12}}; },
         0.4, 0},
        {"and fires once it has passed", [](ParticleSystem& s) { s.bursts = {{0.5f, 12}}; }, 0.6, 12},
        {"three firings 0.1 s apart", [](ParticleSystem& s) { s.bursts = {{0.0f, 10, 3, 0.1f}}; }, 0.5, 30},
        {"a burst that never happens", [](ParticleSystem& s) { s.bursts = {{0.0f, 10, 1, 0.1f, 0.0f}}; }, 0.5,
         0},
        {"a burst bigger than the system keeps the capacity",
         [](ParticleSystem& s) {
             // Of the 20 particles in the burst only 5 find room; the rest are dropped and not
             // emitted later.
             s.maxParticles = 5;
             s.bursts = {{0.0f, 20}};
         },
         0.5, 5},
        {"a looping cycle fires its burst every cycle",
         [](ParticleSystem& s) {
             s.looping = true;
             // In 1.2 s the 0.5 s cycle starts at 0, 0.5 and 1.0, so three bursts of 10 make 30.
             s.duration = 0.5f;
             s.bursts = {{0.0f, 10}};
         },
         1.2, 30},
        {"a rate of 20 a second for its 1 s cycle",
         [](ParticleSystem& s) {
             // Looping is off, so emission ends after the 1 s cycle: 20 particles, not the 40 that
             // 2 s at this rate would give.
             s.duration = 1.0f;
             s.rateOverTime = 20;
         },
         2.0, 20},
        {"a start delay holds the burst back",
         [](ParticleSystem& s) {
             // The burst's own time of 0 counts from the end of the delay, so at 0.9 s nothing has
             // come out yet.
             s.startDelay = 1.0f;
             s.bursts = {{0.0f, 8}};
         },
         0.9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ParticleSystem& system = Make(c.setUp);
        RunFor(c.seconds);
        EXPECT_EQ(system.ParticleCount(), c.expected);
        Destroy(&system.GetGameObject());
        // Runs a frame after Destroy so that the old system is out of the way before the next
        // case.
        Frames(1);
    }
}

// Two systems play side by side, one with equal lifetimes and one with random ones, and are looked
// at after 0.9, 1.1 and 1.6 s.
TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem& fixed = Make([](ParticleSystem& s) {
        // Emission ends at 0.5 s but the particles live to 1 s. In between, the system is playing
        // without emitting, which is the state checked at 0.9 s.
        s.duration = 0.5f;
        s.startLifetime = 1.0f;
        s.bursts = {{0.0f, 10}};
    });
    ParticleSystem& ranged = Make([](ParticleSystem& s) {
        // Each particle draws its own lifetime from 0.5 to 1.5 s. With 200 of them, some are dead
        // and some alive at 0.9 s.
        s.startLifetime = {0.5f, 1.5f};
        s.bursts = {{0.0f, 200}};
    });
    RunFor(0.9);
    EXPECT_EQ(fixed.ParticleCount(), 10);
    EXPECT_TRUE(fixed.IsPlaying()) << "still alive, though no longer emitting";
    EXPECT_FALSE(fixed.IsEmitting());
    int rangedEarly = ranged.ParticleCount();
    EXPECT_GT(rangedEarly, 0);
    EXPECT_LT(rangedEarly, 200) << "some of the ranged ones lived less than 0.9 s";

    // The clock is now at 1.1 s, past the one second that each fixed particle lives.
    RunFor(0.2);
    EXPECT_EQ(fixed.ParticleCount(), 0);
    EXPECT_FALSE(fixed.IsPlaying()) << "finished once the last particle died";
    EXPECT_LT(ranged.ParticleCount(), rangedEarly);
    // At 1.6 s even the longest possible lifetime of 1.5 s is over.
    RunFor(0.5);
    EXPECT_EQ(ranged.ParticleCount(), 0);
    for (const auto& particle : ranged.Particles()) EXPECT_LT(particle.age, particle.lifetime);
}

// The system stops emitting at 0.2 s and its particles die at 0.5 s. Looking at 0.4 and 0.7 s
// shows that the action waits for the last particle, not for the end of emission.
TEST_F(ParticleSystemTest, StopActionRunsOnceWhenTheLastParticleHasDied) {
    struct Case {
        ParticleStopAction action;
        bool activeAfter;
        bool existsAfter;
        int callbacks;
    };
    const Case cases[] = {
        {ParticleStopAction::None, true, true, 0},
        {ParticleStopAction::Disable, false, true, 0},
        {ParticleStopAction::Destroy, false, false, 0},
        {ParticleStopAction::Callback, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        Recorder* recorder = nullptr;
        ParticleSystem& system = Make([&](ParticleSystem& s) {
            s.startLifetime = 0.5f;
            s.duration = 0.2f;
            s.bursts = {{0.0f, 5}};
            s.stopAction = c.action;
            // Added to every case, so the actions other than Callback are also shown to send no
            // notice.
            recorder = s.GetGameObject().AddComponent<Recorder>();
        });
        // With the Destroy action the object disappears during the run. The Ref then turns empty,
        // while the plain system and recorder pointers must not be used any more.
        Ref<GameObject> object(&system.GetGameObject());
        RunFor(0.4);
        EXPECT_TRUE(object->ActiveSelf()) << "particles still alive";
        EXPECT_EQ(recorder->stopped, 0);
        RunFor(0.3);
        ASSERT_EQ(static_cast<bool>(object), c.existsAfter);
        // Nothing is left to look at after Destroy, and recorder went with the object.
        if (!object) continue;
        EXPECT_EQ(object->ActiveSelf(), c.activeAfter);
        EXPECT_EQ(recorder->stopped, c.callbacks);
        // A further second of frames would show an action that is repeated while the system stands
        // finished.
        RunFor(1.0);
        EXPECT_EQ(recorder->stopped, c.callbacks) << "told once, not every frame after";
        Destroy(object.Get());
        Frames(1);
    }
}

TEST_F(ParticleSystemTest, CallbackIsToldAgainForEachPlayAndAStopWithoutParticles) {
    Recorder* recorder = nullptr;
    ParticleSystem& system = Make([&](ParticleSystem& s) {
        s.startLifetime = 0.1f;
        s.looping = true;
        s.bursts = {{0.0f, 3}};
        s.stopAction = ParticleStopAction::Callback;
        recorder = s.GetGameObject().AddComponent<Recorder>();
    });
    RunFor(1.0);
    EXPECT_EQ(recorder->stopped, 0) << "a looping system never finishes by itself";
    // Stop only ends emission. Particles already out live their 0.1 s, so the notice comes within
    // the 0.2 s that follow.
    system.Stop();
    RunFor(0.2);
    EXPECT_EQ(recorder->stopped, 1);
    system.Play();
    // Called straight after Play with no frame between, so the second notice has to come from
    // inside this call. The frames that follow must not add a third.
    system.StopAndClear();
    EXPECT_EQ(recorder->stopped, 2) << "cleared, it finishes at once";
    RunFor(0.2);
    EXPECT_EQ(recorder->stopped, 2);
}

// Covers a system started by hand and one that is switched off and on again, as an object pool
// would do.
TEST_F(ParticleSystemTest, PlaysOnActivationOnlyWhenAskedAndStartsCleanEachTime) {
    ParticleSystem& manual = Make([](ParticleSystem& s) {
        s.playOnAwake = false;
        s.bursts = {{0.0f, 4}};
    });
    RunFor(0.2);
    EXPECT_EQ(manual.ParticleCount(), 0);
    EXPECT_FALSE(manual.IsPlaying());
    // With playOnAwake off, activation does nothing, and the burst's clock starts at this call.
    manual.Play();
    RunFor(0.1);
    EXPECT_EQ(manual.ParticleCount(), 4);

    ParticleSystem& pooled = Make([](ParticleSystem& s) { s.bursts = {{0.0f, 6}}; });
    RunFor(0.1);
    EXPECT_EQ(pooled.ParticleCount(), 6);
    // Deactivating throws the living particles away at once. Without that, the second activation
    // would show 12 instead of 6.
    pooled.GetGameObject().SetActive(false);
    EXPECT_EQ(pooled.ParticleCount(), 0) << "an inactive effect keeps no particles";
    pooled.GetGameObject().SetActive(true);
    RunFor(0.1);
    EXPECT_EQ(pooled.ParticleCount(), 6) << "back from the pool, the burst plays again";
}

TEST_F(ParticleSystemTest, HugeRatesAndSizesAreHeldAtTheDocumentedLimits) {
    // Set up before the system is made, so that a warning given during activation is caught as
    // well.
    LogCapture log;
    ParticleSystem& system = Make([](ParticleSystem& s) {
        s.rateOverTime = 1e6f;
        s.maxParticles = 1000000;
        s.looping = true;
    });
    // The capacity is limited as soon as the system is active, before any frame has run.
    EXPECT_EQ(system.Capacity(), ParticleSystem::MaxParticlesLimit);
    Frames(1, 0.1);
    // One frame of 0.1 s may emit a tenth of the highest rate; the extra 1 allows for rounding.
    EXPECT_LE(system.ParticleCount(), static_cast<int>(ParticleSystem::MaxRateOverTime * 0.1f) + 1);
    EXPECT_GT(system.ParticleCount(), 0);
    // Three more seconds at the limited rate fill the system. The 10 s lifetime means none die
    // meanwhile, so the count rests exactly on the limit.
    Frames(30, 0.1);
    EXPECT_EQ(system.ParticleCount(), ParticleSystem::MaxParticlesLimit) << "full, and no further";
    auto warnings = log.Messages(LogLevel::Warning);
    // Both the rate and the capacity are over their limits, yet exactly one warning is expected
    // over the 31 frames.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& m) {
                                return m.find("particle system limited") != std::string::npos;
                            }),
              1)
        << "told once, not every frame";
}

// Particles are looked at right after Emit, before any frame has moved them, so their positions
// are those given at birth.
TEST_F(ParticleSystemTest, ShapesPlaceAndAimTheirParticles) {
    struct Case {
        const char* label;
        ParticleShape shape;
        std::function<void(const ParticleSystem::Particle&)> check;
    };
    // A thickness of 1 fills the whole shape and 0 keeps to its surface, which is why the surface
    // case expects a distance of exactly the radius.
    auto shape = [](ParticleShapeType type, float radius, float thickness, float angle = 25.0f) {
        ParticleShape s;
        s.type = type;
        s.radius = radius;
        s.radiusThickness = thickness;
        s.angle = angle;
        return s;
    };
    // The box takes its extent from boxSize, so radius and thickness are only fillers here. The
    // size is full, and the case below checks half of it on each side: 1, 2 and 3.
    ParticleShape box = shape(ParticleShapeType::Box, 1, 1);
    box.boxSize = {2, 4, 6};
    const Case cases[] = {
        {"sphere volume", shape(ParticleShapeType::Sphere, 2, 1),
         [](const auto& p) {
             EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
             // Outwards from the centre.
             EXPECT_GT(glm::dot(p.position, p.velocity), -1e-4f);
         }},
        {"sphere surface", shape(ParticleShapeType::Sphere, 2, 0),
         [](const auto& p) { EXPECT_NEAR(glm::length(p.position), 2.0f, 1e-3f); }},
        {"hemisphere", shape(ParticleShapeType::Hemisphere, 1, 1),
         [](const auto& p) {
             EXPECT_GE(p.position.y, 0.0f);
             EXPECT_GE(p.velocity.y, 0.0f);
         }},
        {"cone", shape(ParticleShapeType::Cone, 1, 1, 30),
         [](const auto& p) {
             // The cone starts its particles on a flat disc at y = 0; the angle shows only in
             // their velocity.
             EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
             EXPECT_LE(glm::length(glm::vec2(p.position.x, p.position.z)), 1.0f + 1e-4f);
             // For a unit vector y is the cosine of the angle to straight up, so acos gives the
             // lean, which may be at most the cone's 30 degrees.
             float fromUp = glm::degrees(std::acos(glm::normalize(p.velocity).y));
             EXPECT_LE(fromUp, 30.0f + 1e-2f);
         }},
        {"straight column", shape(ParticleShapeType::Cone, 0.5f, 1, 0),
         [](const auto& p) { EXPECT_NEAR(glm::normalize(p.velocity).y, 1.0f, 1e-5f); }},
        {"box", box,
         [](const auto& p) {
             EXPECT_LE(std::abs(p.position.x), 1.0f);
             EXPECT_LE(std::abs(p.position.y), 2.0f);
             EXPECT_LE(std::abs(p.position.z), 3.0f);
             EXPECT_NEAR(glm::normalize(p.velocity).y, 1.0f, 1e-5f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ParticleSystem& system = Make([&](ParticleSystem& s) {
            s.shape = c.shape;
            s.startSpeed = 2.0f;
            // Nothing may be emitted by playing, so that Emit(100) accounts for every particle.
            s.playOnAwake = false;
        });
        system.Emit(100);
        ASSERT_EQ(system.ParticleCount(), 100);
        glm::vec3 spread(0.0f);
        for (const auto& particle : system.Particles()) {
            c.check(particle);
            // The shape sets only the direction; the speed must remain the startSpeed of 2.
            EXPECT_NEAR(glm::length(particle.velocity), 2.0f, 1e-4f);
            // Keeps the largest distance from the middle along each axis over the 100 particles.
            spread = glm::max(spread, glm::abs(particle.position));
        }
        EXPECT_GT(spread.x, 0.2f) << "spread over the shape, not all in one place";
        Destroy(&system.GetGameObject());
        Frames(1);
    }
}

// One motionless particle is born at x = 5, then the object moves to x = -5. A world particle
// stays at 5, a local one is carried along to -5.
TEST_F(ParticleSystemTest, WorldParticlesStayBehindWhileLocalOnesMoveWithTheObject) {
    for (ParticleSimulationSpace space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        SCOPED_TRACE(space == ParticleSimulationSpace::World ? "world" : "local");
        ParticleSystem& system = Make([&](ParticleSystem& s) {
            s.simulationSpace = space;
            s.startSpeed = 0.0f;
            // No radius and no speed put the particle exactly at the object's position, so only
            // the simulation space can make a difference.
            s.shape.radius = 0.0f;
            s.bursts = {{0.0f, 1}};
            // Set before activation, because the burst at time 0 takes its place from where the
            // object is then.
            s.GetTransform().SetPosition({5, 0, 0});
        });
        RunFor(0.1);
        system.GetTransform().SetPosition({-5, 0, 0});
        RunFor(0.1);
        // With a single particle the middle of the bounds is the particle's own position.
        glm::vec3 seen = system.WorldBounds().center;
        EXPECT_NEAR(seen.x, space == ParticleSimulationSpace::World ? 5.0f : -5.0f, 1e-4f);
        Destroy(&system.GetGameObject());
        Frames(1);
    }
}

TEST_F(ParticleSystemTest, GravityAndDragChangeTheVelocity) {
    ParticleSystem& system = Make([](ParticleSystem& s) {
        s.playOnAwake = false;
        s.startSpeed = 0.0f;
        s.gravityModifier = 2.0f;
        // Turned on its side: gravity still pulls down in the world.
        s.GetTransform().SetEulerAngles({0, 0, 90});
    });
    system.Emit(1);
    // Advances this system directly, without engine frames. Gravity doubled over half a second
    // gives 2 x 9.81 x 0.5 = 9.81 downwards.
    system.Simulate(0.5f);
    // The velocity is kept in the object's turned space, so it is brought back to the world first.
    // The 3 x 3 part of the matrix leaves out the translation, which must not affect a direction.
    glm::vec3 worldVelocity =
        glm::mat3(system.GetTransform().LocalToWorldMatrix()) * system.Particles()[0].velocity;
    EXPECT_NEAR(worldVelocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(worldVelocity.x, 0.0f, 1e-3f);

    ParticleSystem& slowed = Make([](ParticleSystem& s) {
        s.playOnAwake = false;
        s.startSpeed = 4.0f;
        s.drag = 1.0f;
    });
    slowed.Emit(1);
    slowed.Simulate(1.0f);
    // Drag is an exponential decay: 4 x e^-1 is about 1.47. Taking off drag x speed x time in one
    // step would leave 0 instead.
    EXPECT_NEAR(glm::length(slowed.Particles()[0].velocity), 4.0f * std::exp(-1.0f), 1e-3f);
}

// Times before the first or after the last key hold that key's colour. At 0.25, half way from
// white to red, green and blue are 0.5; at 0.75 only alpha is half way down. A gradient without
// keys gives white.
TEST_F(ParticleSystemTest, GradientBlendsBetweenItsKeys) {
    ColorGradient gradient{{{0.0f, Color::White}, {0.5f, Color::Red}, {1.0f, {1, 0, 0, 0}}}};
    EXPECT_EQ(gradient.Evaluate(-1.0f), Color::White);
    EXPECT_EQ(gradient.Evaluate(0.25f), Color(1, 0.5f, 0.5f, 1));
    EXPECT_EQ(gradient.Evaluate(0.75f), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(gradient.Evaluate(2.0f), Color(1, 0, 0, 0));
    EXPECT_EQ(ColorGradient{}.Evaluate(0.3f), Color::White);
}

TEST_F(ParticleSystemTest, EveryFieldReadsFromATemplate) {
    TypeRegistry registry;
    RegisterEngineCoreTypes(registry);
    RegisterRenderTypes(registry);
    // Reading templates looks types up in the installed registry, so this has to come before
    // Instantiate.
    TypeRegistry::Install(&registry);
    LogCapture log;
    // The text uses the three ways to write a range: a plain number, a [min, max] pair and an
    // object with min and max.
    auto source = Template::FromDocument(Json::parse(R"({"root": {"id": 1, "name": "Hit", "components": [
        {"type": "ParticleSystem", "id": 2, "duration": 0.5, "looping": false, "startDelay": 0.1,
         "startLifetime": {"min": 0.3, "max": 0.6}, "startSpeed": [2, 4], "startSize": 0.15,
         "startRotation": {"min": 0, "max": 360}, "rotationSpeed": [-90, 90],
         "startColor": {"min": "#FFFFFF", "max": "#FFD060"}, "gravityModifier": 1, "drag": 0.5,
         "simulationSpace": "World", "playOnAwake": false, "maxParticles": 64, "stopAction": "Disable",
         "randomSeed": 3, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 12, "cycles": 2, "repeatInterval": 0.1, "probability": 0.5}],
         "shape": {"type": "Hemisphere", "radius": 0.25, "radiusThickness": 0, "angle": 10,
                   "boxSize": [1, 2, 3], "randomizeDirection": 0.2},
         "colorOverLifetime": {"keys": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 1, "color": "#FFFFFF00"}]},
         "sizeOverLifetime": [[0, 1], [1, 0]]}]}})"),
                                         "particle test");
    ASSERT_NE(source, nullptr);
    GameObject* hit = Instantiate(*source);
    ASSERT_NE(hit, nullptr);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty()) << log.Messages(LogLevel::Warning).front();
    auto* system = hit->GetComponent<ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->duration, 0.5f);
    EXPECT_FALSE(system->looping);
    // This one was written as an object and the speed below as a pair; both must end up in the
    // same min and max.
    EXPECT_EQ(system->startLifetime.max, 0.6f);
    EXPECT_EQ(system->startSpeed.min, 2.0f);
    EXPECT_EQ(system->startSpeed.max, 4.0f);
    EXPECT_EQ(system->startSize.min, 0.15f);
    EXPECT_EQ(system->startSize.max, 0.15f) << "a number is a constant";
    EXPECT_EQ(system->startColor.max, *Color::FromHex("#FFD060"));
    EXPECT_EQ(system->simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(system->stopAction, ParticleStopAction::Disable);
    EXPECT_EQ(system->maxParticles, 64);
    EXPECT_EQ(system->randomSeed, 3u);
    ASSERT_EQ(system->bursts.size(), 1u);
    EXPECT_EQ(system->bursts[0].cycles, 2);
    EXPECT_EQ(system->bursts[0].probability, 0.5f);
    EXPECT_EQ(system->shape.type, ParticleShapeType::Hemisphere);
    EXPECT_EQ(system->shape.boxSize, glm::vec3(1, 2, 3));
    // Alpha runs from FF to 00 over the lifetime, so half way it is 0.5.
    EXPECT_EQ(system->colorOverLifetime.Evaluate(0.5f).a, 0.5f);
    EXPECT_FLOAT_EQ(system->sizeOverLifetime.Evaluate(1.0f), 0.0f);
    EXPECT_FALSE(system->IsPlaying()) << "playOnAwake off";
    // Calls Emit by its registered name with an integer argument. It works although the system is
    // not playing.
    EXPECT_TRUE(InvokeOperation(*system, "Emit", OperationArgument::FromInt(5)));
    EXPECT_EQ(system->ParticleCount(), 5);

    // Written out and read back into a fresh system, every setting survives, ranges in their short forms.
    const TypeInfo& type = *registry.Find<ParticleSystem>();
    JsonWriter writer;
    Json written = Json::object();
    WriteFields(type, system, writer, written);
    // Equal ends are written as one number and different ends as a pair, so saving does not turn
    // short forms into long ones.
    EXPECT_TRUE(written["startSize"].is_number()) << written["startSize"].dump();
    EXPECT_TRUE(written["startSpeed"].is_array()) << written["startSpeed"].dump();
    // A bare system without a game object is enough, since only its fields are filled in. It
    // starts from defaults, so any matching value must have come out of the JSON.
    ParticleSystem copy;
    JsonReader reader("written particles");
    ReadFields(type, &copy, written, reader);
    EXPECT_EQ(reader.ErrorCount(), 0);
    EXPECT_EQ(copy.startSpeed.max, 4.0f);
    EXPECT_FLOAT_EQ(copy.startSize.min, 0.15f);
    EXPECT_EQ(copy.startColor.max, system->startColor.max);
    EXPECT_EQ(copy.shape.type, ParticleShapeType::Hemisphere);
    ASSERT_EQ(copy.bursts.size(), 1u);
    EXPECT_EQ(copy.bursts[0].count, 12);
    EXPECT_EQ(copy.colorOverLifetime.keys.size(), 2u);
    EXPECT_EQ(copy.sizeOverLifetime, system->sizeOverLifetime);
    EXPECT_EQ(copy.stopAction, ParticleStopAction::Disable);
    // The registry is a local variable, so the installed pointer has to be withdrawn before the
    // test ends.
    TypeRegistry::Install(nullptr);
}

// The cases are a text for a number, a pair with one entry missing, a number for a colour and a
// colour name that is not hex. A wrong field costs one error but not the object.
TEST_F(ParticleSystemTest, BadRangesAreReportedAndKeepTheirDefaults) {
    TypeRegistry registry;
    RegisterEngineCoreTypes(registry);
    RegisterRenderTypes(registry);
    TypeRegistry::Install(&registry);
    const char* cases[][2] = {
        {R"("startSpeed": "fast")", "startSpeed"},
        {R"("startSpeed": [1])", "startSpeed"},
        {R"("startColor": 3)", "startColor"},
        {R"("startColor": {"min": "red"})", "startColor"},
    };
    for (const auto& [member, field] : cases) {
        SCOPED_TRACE(member);
        LogCapture log;
        // The bad member is spliced into an otherwise correct template, so it alone can be the
        // cause of an error.
        auto source = Template::FromDocument(
            Json::parse(
                std::string(R"({"root": {"id": 1, "components": [{"type": "ParticleSystem", "id": 2, )") +
                member + "}]}}"),
            "bad range");
        ASSERT_NE(source, nullptr);
        GameObject* made = Instantiate(*source);
        ASSERT_NE(made, nullptr);
        auto errors = log.Messages(LogLevel::Error);
        // Exactly one error: the fault is not reported again by a second layer, and errors[0]
        // below is sure to exist.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(field), std::string::npos) << errors[0];
        auto* system = made->GetComponent<ParticleSystem>();
        // Both defaults are checked in every case, so a bad speed must not disturb the colour, nor
        // the other way round.
        EXPECT_EQ(system->startSpeed.min, 5.0f);
        EXPECT_EQ(system->startColor.min, Color::White);
        Destroy(made);
    }
    TypeRegistry::Install(nullptr);
}

using ParticleDrawTest = testing_support::RenderTest;

// Nothing else in the scene is drawn, so the draw call count belongs to this system alone.
TEST_F(ParticleDrawTest, ASystemDrawsAllItsParticlesInOneCall) {
    AddCamera({0, 0, -5}, {0, 0, 0}, Color::Black);
    auto* object = GameObject::Create("Sparks");
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>();
    system->rateOverTime = 0;
    system->startSpeed = 0.0f;
    system->startSize = 0.3f;
    system->startColor = Color::Yellow;
    system->shape.type = ParticleShapeType::Box;
    // The box has no depth and faces the camera, so all dots lie at the same distance and appear
    // the same size.
    system->shape.boxSize = {2, 2, 0};
    system->bursts = {{0.0f, 200}};
    object->SetActive(true);

    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(system->ParticleCount(), 200);
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 1);
    // The dots fall at random in the box, so count them over its middle rather than at one pixel.
    int yellow = 0, looked = 0;
    // Looks at the middle quarter of the width and height. The inner loop counts every pixel in
    // looked, so the share holds for any frame size.
    for (int y = Height * 3 / 8; y < Height * 5 / 8; ++y)
        for (int x = Width * 3 / 8; x < Width * 5 / 8; ++x, ++looked) {
            Color32 pixel = frame->GetPixel(x, y);
            // Yellow means strong red and green with little blue. The limits let slightly faded
            // pixels count while leaving the black background out.
            if (pixel.r > 150 && pixel.g > 150 && pixel.b < 60) ++yellow;
        }
    EXPECT_GT(yellow, looked / 4) << "yellow dots over the middle";
    EXPECT_EQ(frame->GetPixel(2, 2).r, 0) << "nothing outside the 2 m box";
}

// Blending gives 0.5 x 0.5 + 1 x 0.5 = 0.75 red, or 191. Adding keeps what is behind: 0.5 + 0.5 =
// 1, or 255. Green is 0.5 in both cases, as there is none behind the dot.
TEST_F(ParticleDrawTest, AdditiveParticlesBrightenWhatIsBehindThem) {
    struct Case {
        bool additive;
        int red;  // at the dot's middle: 0.5 red behind, a half-transparent yellow dot in front
    };
    for (const Case& c : {Case{false, 191}, Case{true, 255}}) {
        SCOPED_TRACE(c.additive ? "additive" : "blended");
        FreshScene();
        AddCamera({0, 0, -5}, {0, 0, 0}, {0.5f, 0, 0, 1});
        auto* object = GameObject::Create("Glow");
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->rateOverTime = 0;
        system->startSpeed = 0.0f;
        system->startSize = 2.0f;
        // Puts the dot exactly in the middle of the view, where the pixel is read.
        system->shape.radius = 0.0f;
        system->startColor = Color(1, 1, 0, 0.5f);
        system->material = Material::Create(Color::White, ShaderKind::Particle);
        system->material->transparent = true;
        system->material->additive = c.additive;
        system->bursts = {{0.0f, 1}};
        object->SetActive(true);
        Color32 middle = Frame()->GetPixel(Width / 2, Height / 2);
        EXPECT_NEAR(middle.r, c.red, 4);
        EXPECT_NEAR(middle.g, 128, 4);
    }
}

TEST_F(ParticleDrawTest, ColourAndSizeFollowEachParticlesAge) {
    AddCamera({0, 0, -5}, {0, 0, 0}, Color::Black);
    auto* object = GameObject::Create("Fade");
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>();
    system->rateOverTime = 0;
    system->startSpeed = 0.0f;
    system->startSize = 2.0f;
    system->startLifetime = 1.0f;
    system->shape.radius = 0.0f;
    system->material = Material::Create(Color::White, ShaderKind::Particle);
    // A plain white texture fills the whole quad evenly, so its edge can be found and the colour
    // comes from the gradient alone.
    system->material->mainTexture = std::make_shared<Texture>(1, 1, Color32{255, 255, 255, 255});
    system->colorOverLifetime.keys = {{0.0f, Color::White}, {1.0f, Color::Blue}};
    // The size falls in a straight line from 1 at birth to 0 at death, so it is one half at half
    // the lifetime.
    system->sizeOverLifetime = Curve::Linear(0, 1, 1, 0);
    system->bursts = {{0.0f, 1}};
    object->SetActive(true);

    // 2 m across at the camera's 5 m: the quad's half-width in pixels at birth.
    float halfWidth = Height / (2.0f * 5.0f * std::tan(glm::radians(30.0f)));
    auto born = Frame();
    EXPECT_GT(born->GetPixel(Width / 2, Height / 2).r, 240) << "white at birth";
    // 0.7 of the half-width lies inside the full quad but outside it at half size, where the edge
    // is at 0.5. The point at 0.3 is inside both times.
    EXPECT_GT(born->GetPixel(Width / 2 + static_cast<int>(halfWidth * 0.7f), Height / 2).r, 240)
        << "full size";
    // These 29 frames and the next one make 30 frames of 1/60 s, half of the one second lifetime.
    for (int i = 0; i < 29; ++i) Frame();
    auto half = Frame();  // half a second old
    Color32 middle = half->GetPixel(Width / 2, Height / 2);
    // Red falls by about 4 per frame, so the tolerance of 8 allows for being a frame early or
    // late. Blue is full in both keys and must not drop.
    EXPECT_NEAR(middle.r, 128, 8) << "half way from white to blue";
    EXPECT_GT(middle.b, 240);
    EXPECT_EQ(half->GetPixel(Width / 2 + static_cast<int>(halfWidth * 0.7f), Height / 2).b, 0) << "half size";
    EXPECT_GT(half->GetPixel(Width / 2 + static_cast<int>(halfWidth * 0.3f), Height / 2).b, 240);
}

TEST_F(ParticleDrawTest, BlendedParticlesDrawFarthestFirst) {
    AddCamera({0, 0, -5}, {0, 0, 0}, Color::Black);
    auto* object = GameObject::Create("Smoke");
    auto* system = object->AddComponent<ParticleSystem>();
    system->playOnAwake = false;
    // In local space both particles would move along with the object and end up at the same depth.
    system->simulationSpace = ParticleSimulationSpace::World;
    system->startSpeed = 0.0f;
    system->startSize = 3.0f;
    system->shape.radius = 0.0f;
    system->material = Material::Create(Color::White, ShaderKind::Particle);
    system->material->mainTexture = std::make_shared<Texture>(1, 1, Color32{255, 255, 255, 255});
    // The near one is emitted first, so drawing in emission order would put the far one on top.
    object->GetTransform().SetPosition({0, 0, -1});
    // The colour is given to a particle when it is emitted, so the change before the second Emit
    // leaves the first one red.
    system->startColor = Color(1, 0, 0, 0.5f);
    system->Emit(1);
    object->GetTransform().SetPosition({0, 0, 1});
    system->startColor = Color(0, 0, 1, 0.5f);
    system->Emit(1);

    // The far particle is 6 from the camera and the near one 4. Drawn in emission order, blue
    // would come out at 128 and red at 64.
    Color32 middle = Frame()->GetPixel(Width / 2, Height / 2);
    // Blue over black, then red over that: red 0.5, blue 0.25.
    EXPECT_NEAR(middle.r, 128, 4);
    EXPECT_NEAR(middle.b, 64, 4);
}

}  // namespace
