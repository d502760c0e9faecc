#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// A value picked uniformly between min and max for each particle; min == max gives a constant.
// In data: a number (a constant), [min, max] or {"min": ..., "max": ...}.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    FloatRange() = default;
    FloatRange(float constant) : min(constant), max(constant) {}  // NOLINT: a constant is a range
    FloatRange(float min, float max) : min(min), max(max) {}
    float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// A colour picked between two for each particle (every channel by the same random amount). In data:
// one colour (a constant) or {"min": colour, "max": colour}.
struct ColorRange {
    Color min = Color::White;
    Color max = Color::White;

    ColorRange() = default;
    ColorRange(const Color& constant) : min(constant), max(constant) {}  // NOLINT: a constant is a range
    ColorRange(const Color& min, const Color& max) : min(min), max(max) {}
};

// One stop of a gradient: the colour (alpha included) at a point of a particle's life, 0..1.
struct GradientKey {
    float time = 0.0f;
    Color color = Color::White;
};

// Colours between keys blend linearly; before the first and after the last the end key holds.
// No keys is white throughout.
struct ColorGradient {
    std::vector<GradientKey> keys;
    Color Evaluate(float time) const;
};

// Particles emitted all at once, time seconds into each cycle of the system.
struct ParticleBurst {
    float time = 0.0f;  // seconds after the cycle starts
    int count = 10;
    int cycles = 1;                // how many times it fires in one cycle of the system; 0 is forever
    float repeatInterval = 0.01f;  // seconds between those firings
    float probability = 1.0f;      // 0..1, the chance that each firing happens
};

enum class ParticleShapeType {
    // From a ball of the radius, outwards in every direction.
    Sphere,
    // The upper half of that ball (towards the object's +Y), outwards.
    Hemisphere,
    // From a disc of the radius in the object's XZ plane, upwards (+Y) within angle degrees of straight up.
    Cone,
    // From inside a box of boxSize centred on the object, straight up (+Y).
    Box,
};

// Where new particles start and which way they fly, in the system's own space.
struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1.0f;  // world units (sphere, hemisphere, cone)
    float radiusThickness =
        1.0f;                 // 0 emits from the surface (rim of the cone's disc), 1 from the whole volume
    float angle = 25.0f;      // degrees from +Y at the cone's rim; 0 is a straight column
    glm::vec3 boxSize{1.0f};  // world units
    // 0 keeps the shape's directions, 1 sends each particle a random way.
    float randomizeDirection = 0.0f;
};

enum class ParticleSimulationSpace {
    // Particles move with the object after they are emitted.
    Local,
    // Particles stay where they were emitted; the object moving leaves a trail.
    World,
};

// What happens once a system has finished (stopped emitting and every particle has died).
enum class ParticleStopAction {
    None,
    // Deactivates the system's object.
    Disable,
    // Destroys the system's object (at the end of the frame).
    Destroy,
    // Calls OnParticleSystemStopped on the object's components that implement the handler.
    Callback,
};

// Told once each time a particle system with the Callback stop action on its object finishes.
class IParticleSystemStoppedHandler {
public:
    virtual ~IParticleSystemStoppedHandler() = default;
    virtual void OnParticleSystemStopped() = 0;
};

// Emits and simulates particles and draws them as camera-facing textured quads, one draw call for the
// whole system, farthest from the main camera first unless the material is additive. A cycle lasts
// duration seconds: rateOverTime particles a second and the bursts at their times; a looping system
// starts the next cycle at once, another stops emitting and finishes when its last particle dies.
// Particles are simulated in the every-frame step with scaled time.
//
// Limits: at most MaxParticlesLimit particles alive and MaxRateOverTime emitted a second per system;
// larger values are used at the limit (logged once per system). A full system emits nothing until
// particles die.
class ParticleSystem : public Drawable {
public:
    static constexpr int MaxParticlesLimit = 10000;
    static constexpr float MaxRateOverTime = 10000.0f;  // particles a second

    // The main settings.
    float duration = 5.0f;  // seconds per cycle
    bool looping = true;
    float startDelay = 0.0f;         // seconds before the first cycle
    FloatRange startLifetime{5.0f};  // seconds
    FloatRange startSpeed{5.0f};     // world units a second along the shape's direction
    FloatRange startSize{1.0f};      // world units across
    FloatRange startRotation{0.0f};  // degrees about the view direction
    FloatRange rotationSpeed{0.0f};  // degrees a second
    ColorRange startColor;
    float gravityModifier = 0.0f;  // times 9.81 world units a second squared, downwards (-Y)
    float drag = 0.0f;             // fraction of speed lost a second; 0 keeps it
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool playOnAwake = true;  // starts playing each time the object becomes active
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // 0 picks a new seed each time it plays; anything else plays the same particles every time.
    std::uint32_t randomSeed = 0;

    // Emission.
    float rateOverTime = 10.0f;  // particles a second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;

    // Over each particle's life (0 at birth, 1 at death): colour times the start colour, and size
    // times the start size (an empty curve keeps the start size).
    ColorGradient colorOverLifetime;
    Curve sizeOverLifetime;

    // Null draws soft round dots. An own material is drawn with the particle shader whatever it names.
    std::shared_ptr<Material> material;

    struct Particle {
        glm::vec3 position{0.0f};  // in the simulation space
        glm::vec3 velocity{0.0f};
        Color color = Color::White;
        float size = 1.0f;
        float rotation = 0.0f;       // degrees
        float rotationSpeed = 0.0f;  // degrees a second
        float age = 0.0f;            // seconds
        float lifetime = 1.0f;       // seconds
    };

    // Starts from the beginning of a cycle (or goes on after Pause). Particles already alive stay.
    void Play();
    // Stops emitting; particles alive live out their lives, and the system then finishes.
    void Stop();
    // Stops emitting and removes every particle at once; the system finishes now.
    void StopAndClear();
    void Pause();
    // Removes every particle; emission goes on.
    void Clear();
    // Emits count particles now, whether playing or not (up to the limit).
    void Emit(int count);
    // Advances the simulation by seconds, as a frame would.
    void Simulate(float seconds);

    // Emitting, or with particles still alive after a stop; false once finished.
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    bool IsPaused() const { return paused; }
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Seconds into the current cycle.
    float CycleTime() const { return cycleTime; }
    // maxParticles within 1..MaxParticlesLimit.
    int Capacity() const;

    Bounds WorldBounds() const override;
    std::vector<std::shared_ptr<Material>> SharedMaterials() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void CollectDraws(std::vector<DrawCall>& calls) override;

private:
    void Restart();
    void EmitOne(const glm::mat4& toSimulation, float uniformScale);
    void Advance(float seconds);
    void Finish();
    void BuildMesh();
    float EffectiveRate();
    // The placement particles are simulated in, as a matrix to the world.
    glm::mat4 SimulationToWorld() const;

    std::vector<Particle> particles;
    Random random;
    float cycleTime = 0.0f;
    float delayLeft = 0.0f;
    float emitCarry = 0.0f;       // fractions of a particle owed by the rate
    std::vector<int> burstFired;  // firings done this cycle, per burst
    bool playing = false;
    bool emitting = false;
    bool paused = false;
    bool warnedLimit = false;
    bool meshStale = true;             // the particles changed since the mesh was built
    std::vector<std::uint32_t> order;  // drawing order, farthest first
    std::vector<float> depths;

    Mesh mesh;
    std::shared_ptr<Material> drawMaterial;
    const Material* drawSource = nullptr;  // compared only, never followed
};

// The short forms of ranges in data; their long form is the registered record.
template <>
struct FieldTraits<FloatRange> {
    static constexpr FieldKind kind = FieldKind::Record;
    static bool Read(const Json& json, FloatRange& value, JsonReader& reader);
    static Json Write(const FloatRange& value, JsonWriter& writer);
};

template <>
struct FieldTraits<ColorRange> {
    static constexpr FieldKind kind = FieldKind::Record;
    static bool Read(const Json& json, ColorRange& value, JsonReader& reader);
    static Json Write(const ColorRange& value, JsonWriter& writer);
};

}  // namespace engine
