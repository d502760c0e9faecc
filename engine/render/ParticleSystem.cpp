/*
 * Runs a particle effect from birth to draw call, and turns its range settings into JSON and back.
 * OnUpdate and Simulate both go through Advance, which moves the living particles, removes the
 * dead, then walks the elapsed time through the emission cycle and has EmitOne append what the
 * rate and the bursts owe. Restart sets up the clock, burst counters and random sequence a run
 * depends on, and Finish closes the run and carries out the stop action. Particles are stored in
 * the simulation space, so the object's matrix is applied either at birth (World) or when drawing
 * (Local). Changes only mark the mesh stale; CollectDraws rebuilds it when a draw is wanted.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQuality.h"

namespace engine {

namespace {
// A lower render quality thins every system alike: its steady emission, bursts and capacity.
float QualityShare() {
    // The clamp means a quality profile can thin a system but not raise it above its own settings.
    return std::clamp(RenderQuality::Profile().particleScale, 0.0f, 1.0f);
}

// Never returns less than 1, so small effects survive low quality: 3 at a share of 0.1 rounds to 0
// and becomes 1. A caller for whom zero must stay zero has to test for it first, as the burst code
// does.
int Thinned(int count, float share) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * share)));
}

constexpr float Gravity = 9.81f;            // world units a second squared
constexpr float MinDuration = 0.05f;        // seconds; a shorter cycle would loop without end in one frame
constexpr float MinRepeatInterval = 0.01f;  // seconds between firings of one burst
constexpr int MaxSpansPerStep = 100000;     // cycles one step may run through (Simulate of a long time)

// The object's size as one number, for particle sizes: the mean of its scale's axes.
float UniformScale(const glm::mat4& matrix) {
    // The columns' lengths are the axis scales whatever the rotation: a scale of (1, 2, 3) gives
    // 2.
    glm::mat3 linear(matrix);
    return (glm::length(linear[0]) + glm::length(linear[1]) + glm::length(linear[2])) / 3.0f;
}

// Any direction, uniform over the sphere.
glm::vec3 RandomDirection(Random& random) {
    glm::vec3 direction = random.OnUnitSphere();
    // Normalizing a zero vector would give NaN and spoil the particle's position and velocity, so
    // that case points up.
    return glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
}

// Systems without a material share one instance. The weak pointer does not keep it alive: when the
// last holder lets go it is freed, and the next call builds another, so callers must hold on to
// the returned pointer.
std::shared_ptr<Material> DefaultParticleMaterial() {
    static std::weak_ptr<Material> shared;
    if (auto material = shared.lock()) return material;
    auto material = std::make_shared<Material>();
    material->name = "Default-Particle";
    material->shader = ShaderKind::Particle;
    material->transparent = true;
    material->doubleSided = true;
    material->mainTexture = BuiltinShaders::SoftDot();
    shared = material;
    return material;
}
}  // namespace

// Expects keys in ascending time, as the search stops at the first key not before the given time.
// Two keys at the same time make a hard step: at that time the first one's colour shows, just
// after it the second's.
Color ColorGradient::Evaluate(float time) const {
    if (keys.empty()) return Color::White;
    if (time <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const GradientKey& next = keys[i];
        if (time <= next.time) {
            const GradientKey& previous = keys[i - 1];
            float span = next.time - previous.time;
            // With keys at 0 and 0.5, a time of 0.2 gives t = 0.4.
            float t = span > 0.0f ? (time - previous.time) / span : 1.0f;
            return LerpUnclamped(previous.color, next.color, t);
        }
    }
    return keys.back().color;
}

// Zero or a negative setting still leaves room for one particle. Advance thins this further by
// quality; Emit uses it as it is.
int ParticleSystem::Capacity() const {
    return std::clamp(maxParticles, 1, MaxParticlesLimit);
}

// A negative rate counts as zero. The warning shows the values asked for, and Restart does not
// clear its flag, so replaying the system does not log it again.
float ParticleSystem::EffectiveRate() {
    float rate = std::max(0.0f, rateOverTime);
    if ((rate > MaxRateOverTime || maxParticles > MaxParticlesLimit) && !warnedLimit) {
        warnedLimit = true;
        Log::Warning(
            "{}: particle system limited to {} particles a second and {} alive (asked for {} and {})", Name(),
            MaxRateOverTime, MaxParticlesLimit, rateOverTime, maxParticles);
    }
    return std::min(rate, MaxRateOverTime);
}

// For drawing and bounds. Emission needs the opposite choice: there the object's matrix is applied
// for World space and the identity for Local.
glm::mat4 ParticleSystem::SimulationToWorld() const {
    return simulationSpace == ParticleSimulationSpace::Local ? GetTransform().LocalToWorldMatrix()
                                                             : glm::mat4(1.0f);
}

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    if (playOnAwake) Restart();
}

void ParticleSystem::OnDisable() {
    Drawable::OnDisable();
    // An inactive effect keeps nothing: brought back from a pool it starts clean.
    particles.clear();
    // The flags are reset here and not through Finish, so switching the object off does not
    // trigger the stop action.
    playing = emitting = paused = false;
}

void ParticleSystem::OnUpdate() {
    Advance(Time::DeltaTime());
}

// Leaves living particles alone; they age on beside the new run's.
void ParticleSystem::Restart() {
    cycleTime = 0.0f;
    delayLeft = std::max(0.0f, startDelay);
    emitCarry = 0.0f;
    // Advance indexes these counters by burst, so there must be one for each.
    burstFired.assign(bursts.size(), 0);
    playing = emitting = true;
    paused = false;
    // With a fixed seed the sequence starts over on each run, which is what makes the particles
    // repeat.
    random.Seed(randomSeed != 0 ? randomSeed : Random::Global().NextUInt());
    EffectiveRate();  // warns about limits once, at the start
}

// A paused run goes on where it was, and one already emitting is left alone. Anything else starts
// over, including a stopped run whose last particles are still alive.
void ParticleSystem::Play() {
    if (playing && paused) {
        paused = false;
        return;
    }
    if (playing && emitting) return;
    Restart();
}

// Lifting the pause lets the remaining particles age, without which Advance would never reach
// Finish. With none alive there is nothing to wait for, so the run finishes here, even during the
// start delay.
void ParticleSystem::Stop() {
    emitting = false;
    paused = false;
    if (playing && particles.empty()) Finish();
}

void ParticleSystem::StopAndClear() {
    emitting = false;
    paused = false;
    particles.clear();
    // The test keeps the stop action from running again on a system that has already finished.
    if (playing) Finish();
}

void ParticleSystem::Pause() {
    // An idle system cannot be paused, so particles made by Emit on it keep moving.
    if (playing) paused = true;
}

void ParticleSystem::Clear() {
    // If emission has already stopped, the next unpaused Advance finds no particles and finishes
    // the run.
    particles.clear();
}

// Does not start a run, so on an idle system these particles die without a stop action. A negative
// count or a full system emits nothing.
void ParticleSystem::Emit(int count) {
    glm::mat4 toSimulation = simulationSpace == ParticleSimulationSpace::World
                                 ? GetTransform().LocalToWorldMatrix()
                                 : glm::mat4(1.0f);
    float scale = simulationSpace == ParticleSimulationSpace::World ? UniformScale(toSimulation) : 1.0f;
    int room = Capacity() - ParticleCount();
    for (int i = 0; i < std::min(count, room); ++i) EmitOne(toSimulation, scale);
}

// Does not check capacity; callers do. The new particle goes to the back of the list, where
// Advance picks it up. The number and order of random draws here are part of what a fixed seed
// reproduces, so changing either changes existing seeded effects.
void ParticleSystem::EmitOne(const glm::mat4& toSimulation, float uniformScale) {
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    float thickness = Clamp01(shape.radiusThickness);
    // A radius between the surface (thickness 0) and the centre (1), uniform over the shell's volume.
    auto shellRadius = [&](float power) {
        // Drawing evenly between inner and 1 and then taking the root undoes the crowding at the
        // centre; power is 3 for a ball and 2 for a disc. With radius 2, thickness 0.5 and power
        // 3, inner is 0.125, so radii run from 1 to 2. Thickness 0 makes inner 1, which leaves
        // only the surface.
        float inner = std::pow(1.0f - thickness, power);
        return shape.radius * std::pow(random.Range(inner, 1.0f), 1.0f / power);
    };
    switch (shape.type) {
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            direction = RandomDirection(random);
            // Folding the lower half upwards keeps the directions uniform over the upper half.
            if (shape.type == ParticleShapeType::Hemisphere) direction.y = std::abs(direction.y);
            position = direction * shellRadius(3.0f);
            break;
        }
        case ParticleShapeType::Cone: {
            float angle = random.Range(0.0f, 2.0f * Pi);
            // A radius of zero skips the division and emits from the centre, straight up.
            float along = shape.radius > 0.0f ? shellRadius(2.0f) / shape.radius : 0.0f;  // 0..1 to the rim
            glm::vec2 flat(std::cos(angle), std::sin(angle));
            position = glm::vec3(flat.x, 0.0f, flat.y) * (along * shape.radius);
            // Particles further out lean further: the rim leaves at the full angle.
            float lean = std::clamp(shape.angle, 0.0f, 90.0f) * Deg2Rad * along;
            // Already of unit length. With an angle of 25 degrees, a particle halfway to the rim
            // leans 12.5.
            direction = glm::vec3(flat.x * std::sin(lean), std::cos(lean), flat.y * std::sin(lean));
            break;
        }
        case ParticleShapeType::Box: {
            glm::vec3 half = glm::abs(shape.boxSize) * 0.5f;
            position = {random.Range(-half.x, half.x), random.Range(-half.y, half.y),
                        random.Range(-half.z, half.z)};
            direction = {0.0f, 1.0f, 0.0f};
            break;
        }
    }
    float randomize = Clamp01(shape.randomizeDirection);
    if (randomize > 0.0f) {
        glm::vec3 mixed = glm::mix(direction, RandomDirection(random), randomize);
        // Opposite directions mixed at one half cancel out, and a vector that short cannot be
        // normalized, so the shape's direction stands.
        direction = glm::length(mixed) > 1e-6f ? glm::normalize(mixed) : direction;
    }

    Particle particle;
    particle.position = glm::vec3(toSimulation * glm::vec4(position, 1.0f));
    // The 3x3 part leaves out the object's position, which must not affect a direction.
    glm::vec3 turned = glm::mat3(toSimulation) * direction;
    glm::vec3 heading = glm::length(turned) > 1e-9f ? glm::normalize(turned) : direction;
    // The heading has unit length, so an uneven scale bends the direction but speed grows only by
    // the mean scale: a start speed of 5 on an object scaled by 2 gives 10 in World space. In
    // Local space the factor is 1, because the matrix scales the motion when drawing.
    particle.velocity = heading * startSpeed.Pick(random) * uniformScale;
    // BuildMesh divides age by lifetime, so it must stay above zero.
    particle.lifetime = std::max(1e-3f, startLifetime.Pick(random));
    particle.size = std::max(0.0f, startSize.Pick(random)) * uniformScale;
    particle.rotation = startRotation.Pick(random);
    particle.rotationSpeed = rotationSpeed.Pick(random);
    // One random value for all channels keeps the colour on the line between the two ends.
    particle.color = LerpUnclamped(startColor.min, startColor.max, random.Value());
    particles.push_back(particle);
    meshStale = true;
}

void ParticleSystem::Simulate(float seconds) {
    Advance(seconds);
}

void ParticleSystem::Advance(float seconds) {
    // A paused system ignores Simulate as well. Zero seconds passes through: nothing moves, but a
    // run that is over can still finish.
    if (paused || seconds < 0.0f) return;
    meshStale = true;
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const glm::mat4 objectMatrix = GetTransform().LocalToWorldMatrix();
    // Gravity pulls down in the world, whichever way a local system's object is turned.
    glm::vec3 gravity(0.0f, -Gravity * gravityModifier, 0.0f);
    if (local && gravityModifier != 0.0f) {
        glm::mat3 linear(objectMatrix);
        // Undoes the matrix that is applied when drawing: on an object scaled by 2, 9.81 becomes
        // 4.905 here and 9.81 again in the world. A flattened object has no inverse, so gravity
        // then stays in the object's own axes.
        if (std::abs(glm::determinant(linear)) > 1e-12f) gravity = glm::inverse(linear) * gravity;
    }
    // The exponential makes drag independent of the frame length, as two half steps multiply to
    // the same factor as one whole step. It is computed once for the particles that move through
    // the whole step; newcomers with a shorter one compute their own.
    const float keep = drag > 0.0f ? std::exp(-drag * seconds) : 1.0f;

    auto step = [&](Particle& p, float dt) {
        p.velocity += gravity * dt;
        if (drag > 0.0f) p.velocity *= dt == seconds ? keep : std::exp(-drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        p.age += dt;
    };

    // The living first, then the frame's newcomers, each moved on by the part of the frame after its
    // birth so a steady rate does not come out in bands.
    for (Particle& p : particles) step(p, seconds);
    // Goes before emission so that places freed in this step can be filled in the same step.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing && emitting) {
        const glm::mat4 toSimulation = local ? glm::mat4(1.0f) : objectMatrix;
        const float scale = local ? 1.0f : UniformScale(objectMatrix);
        const float share = QualityShare();
        const int capacity = Thinned(Capacity(), share);
        const float rate = EffectiveRate() * share;
        // A looping system with duration 0 runs cycles of 0.05 seconds, since a cycle of no length
        // would never use up the frame.
        const float cycle = std::max(duration, MinDuration);
        // Bursts edited while playing: new ones start unfired.
        burstFired.resize(bursts.size(), 0);
        float left = seconds;
        if (delayLeft > 0.0f) {
            // The delay may end inside the frame, and only the rest is emitted: with 0.01 left to
            // wait in a frame of 0.03, emission gets 0.02.
            float waited = std::min(delayLeft, left);
            delayLeft -= waited;
            left -= waited;
        }
        auto emitAt = [&](float remaining) {
            // False means the system is full and tells the caller to give up on the rest of its
            // batch.
            if (ParticleCount() >= capacity) return false;
            EmitOne(toSimulation, scale);
            step(particles.back(), std::max(0.0f, remaining));
            // A lifetime shorter than the rest of the frame ends before it is ever drawn. The
            // particle still counts as emitted.
            if (particles.back().age >= particles.back().lifetime) particles.pop_back();
            return true;
        };
        // Spans end at the cycle's end or the frame's; the count only guards against rounding.
        for (int spans = 0; left > 0.0f && emitting && spans < MaxSpansPerStep; ++spans) {
            // A frame that crosses the cycle's end is split: at 4.99 of a 5 second cycle with 0.03
            // left, the first span is 0.01 and a looping system spends 0.02 in the next cycle.
            float span = std::min(left, cycle - cycleTime);
            float start = cycleTime;
            float end = cycleTime + span;
            // Seconds of the frame still to come after a moment of this cycle.
            auto after = [&](float moment) { return left - (moment - start); };

            // Carrying the fraction over lets low rates work at high frame rates: 10 a second over
            // spans of 0.016 adds 0.16 each time, so the seventh span reaches 1.12, emits one and
            // keeps 0.12.
            emitCarry += rate * span;
            int owed = static_cast<int>(emitCarry);
            emitCarry -= static_cast<float>(owed);
            for (int i = 0; i < owed; ++i) {
                // Births sit in the middle of equal slices: two owed in a span of 0.1 starting at
                // 1.0 are born at 1.025 and 1.075.
                float moment = start + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(owed);
                if (!emitAt(after(moment))) {
                    emitCarry = 0.0f;  // a full system drops what it could not emit
                    break;
                }
            }
            for (std::size_t b = 0; b < bursts.size(); ++b) {
                const ParticleBurst& burst = bursts[b];
                // Without a minimum, an endlessly repeating burst with interval 0 would never move
                // past its first moment and the loop below would not end.
                float interval = std::max(burst.repeatInterval, MinRepeatInterval);
                int& fired = burstFired[b];
                while (burst.cycles <= 0 || fired < burst.cycles) {
                    // Counted from the firings already done: time 1, interval 0.5 and two firings
                    // done put the next at 2.0. Firings that would fall past the cycle's end are
                    // dropped, not carried into the next cycle.
                    float moment = std::max(0.0f, burst.time) + interval * static_cast<float>(fired);
                    // Each span of the cycle takes the firings from its start up to, not at, its end.
                    if (moment >= cycle || moment >= end) break;
                    // Counted before the chance is rolled, so a firing that fails the roll uses up
                    // its turn and is not tried again at the same moment.
                    ++fired;
                    if (burst.probability < 1.0f && random.Value() > burst.probability) continue;
                    // Thinned would turn an empty burst into one particle, hence the test.
                    const int count = burst.count > 0 ? Thinned(burst.count, share) : 0;
                    for (int i = 0; i < count; ++i)
                        if (!emitAt(after(moment))) break;
                }
            }

            cycleTime = end;
            left -= span;
            if (cycleTime >= cycle) {
                if (looping) {
                    // The counters start over with the clock so the bursts fire again. The rate's
                    // carry is kept, which leaves no gap at the seam, and the start delay is not
                    // repeated.
                    cycleTime = 0.0f;
                    std::fill(burstFired.begin(), burstFired.end(), 0);
                } else {
                    emitting = false;
                }
            }
        }
    }

    // Must stay the last step, because the stop action may deactivate or destroy the object or run
    // handlers that start the system again.
    if (playing && !emitting && particles.empty()) Finish();
}

void ParticleSystem::Finish() {
    // The state is reset before the stop action, so a handler that calls Play gets a fresh run
    // that nothing here overwrites, and one that calls Stop does not come back into Finish.
    playing = false;
    emitting = false;
    paused = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            GetGameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Destroy(&GetGameObject());
            break;
        case ParticleStopAction::Callback: {
            // A snapshot: a handler may add or remove components.
            std::vector<Component*> receivers;
            for (const auto& component : GetGameObject().Components()) receivers.push_back(component.get());
            Ref<ParticleSystem> self(this);
            for (Component* component : receivers) {
                if (!self) break;
                auto* handler = dynamic_cast<IParticleSystemStoppedHandler*>(component);
                if (handler && component->IsActiveAndEnabled() && !component->IsPendingDestroy())
                    handler->OnParticleSystemStopped();
            }
            break;
        }
    }
}

Bounds ParticleSystem::WorldBounds() const {
    // With nothing alive, the bounds shrink to a point at the object.
    if (particles.empty()) return Bounds(GetTransform().Position(), glm::vec3(0.0f));
    glm::vec3 low = particles.front().position;
    glm::vec3 high = low;
    float reach = 0.0f;
    for (const Particle& p : particles) {
        low = glm::min(low, p.position);
        high = glm::max(high, p.position);
        reach = std::max(reach, p.size);
    }
    // Half a quad's diagonal at the largest size its curve's keys reach.
    float grow = sizeOverLifetime.Length() > 0 ? 0.0f : 1.0f;
    // Matches BuildMesh: an empty curve counts as 1, and negative values count as 0.
    for (const Keyframe& key : sizeOverLifetime.Keys()) grow = std::max(grow, key.value);
    glm::mat4 toWorld = SimulationToWorld();
    float scale = simulationSpace == ParticleSimulationSpace::Local ? UniformScale(toWorld) : 1.0f;
    Bounds local = Bounds::FromMinMax(low, high);
    Bounds world = TransformBounds(local, toWorld);
    // A quad may be turned any way, so each axis grows by half its diagonal, the root of 0.5
    // rounded up: a size of 2 adds 1.4144.
    world.extents += glm::vec3(reach * grow * scale * 0.7072f);
    return world;
}

std::vector<std::shared_ptr<Material>> ParticleSystem::SharedMaterials() const {
    // Reports only the material that was assigned, not the shared default or the copy used for
    // drawing.
    if (!material) return {};
    return {material};
}

void ParticleSystem::BuildMesh() {
    const glm::mat4 toWorld = SimulationToWorld();
    // The corner offsets are in world units and are not meant to pass through the object's matrix,
    // so its scale is applied to the size here.
    const float scale = simulationSpace == ParticleSimulationSpace::Local ? UniformScale(toWorld) : 1.0f;
    const bool sized = sizeOverLifetime.Length() > 0;
    const bool tinted = !colorOverLifetime.keys.empty();

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> offsets;  // corner offsets across the view, in world units
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    const std::size_t vertexCount = particles.size() * 4;
    positions.reserve(vertexCount);
    offsets.reserve(vertexCount);
    uvs.reserve(vertexCount);
    colors.reserve(vertexCount);
    static constexpr glm::vec2 Corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static constexpr glm::vec2 CornerUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

    // Blended dots cover each other, so the farthest from the main camera go first; added ones
    // come out the same in any order.
    order.resize(particles.size());
    // Indices are sorted in place of the particles, so drawing order does not disturb the list
    // being simulated. Without a main camera, or with additive blending, this stored order is
    // used.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    Camera* eye = Camera::Main();
    if (eye && !(material && material->additive) && particles.size() > 1) {
        // Depth along the view, taken in the simulation space: dot(M p, f) = dot(p, transpose(M) f).
        glm::vec3 along = glm::transpose(glm::mat3(toWorld)) * eye->GetTransform().Forward();
        depths.resize(particles.size());
        for (std::size_t i = 0; i < particles.size(); ++i) depths[i] = glm::dot(particles[i].position, along);
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return depths[a] > depths[b]; });
    }
    for (std::uint32_t index : order) {
        const Particle& p = particles[index];
        // Stays below 1, since particles that reach their lifetime have already been removed.
        float life = p.age / p.lifetime;
        float size = p.size * scale * (sized ? std::max(0.0f, sizeOverLifetime.Evaluate(life)) : 1.0f);
        Color color = tinted ? p.color * colorOverLifetime.Evaluate(life) : p.color;
        float angle = p.rotation * Deg2Rad;
        // Putting the size into the sine and cosine turns and scales in one go: size 2 at 90
        // degrees takes the corner (-0.5, -0.5) to (1, -1).
        float c = std::cos(angle) * size;
        float s = std::sin(angle) * size;
        for (int i = 0; i < 4; ++i) {
            positions.push_back(p.position);
            glm::vec2 corner = Corners[i];
            offsets.emplace_back(corner.x * c - corner.y * s, corner.x * s + corner.y * c, 0.0f);
            uvs.push_back(CornerUvs[i]);
            colors.push_back(color);
        }
    }
    // The indices depend only on the particle count, not on the drawing order, so they are kept
    // until the count changes. The second quad uses 4, 5, 6 and 4, 6, 7.
    if (mesh.Indices().size() != particles.size() * 6) {
        std::vector<std::uint32_t> indices;
        indices.reserve(particles.size() * 6);
        for (std::uint32_t first = 0; first < vertexCount; first += 4)
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        mesh.SetIndices(std::move(indices));
    }
    mesh.dynamic = true;
    mesh.name = "Particles";
    mesh.SetPositions(std::move(positions));
    // The normals hold the corner offsets. The four positions of a quad are the same point, so a
    // shader that does not add the offsets would draw nothing visible.
    mesh.SetNormals(std::move(offsets));
    mesh.SetUvs(std::move(uvs));
    mesh.SetColors(std::move(colors));
}

void ParticleSystem::CollectDraws(std::vector<DrawCall>& calls) {
    if (particles.empty()) return;
    const glm::mat4 toWorld = SimulationToWorld();
    // Advance marks the mesh stale on each unpaused step, so the depth order follows the camera as
    // well as the particles.
    if (meshStale) BuildMesh();
    meshStale = false;

    if (!material) {
        drawMaterial = DefaultParticleMaterial();
    } else {
        // The own material's look, always through the particle program and blended.
        if (!drawMaterial || drawMaterial->name != material->name || drawSource != material.get())
            drawMaterial = std::make_shared<Material>(*material);
        // The copy is renewed only when the material or its name changes. The fields below are
        // copied on each call, so edits to them show at once and the assigned material itself is
        // never altered.
        drawSource = material.get();
        drawMaterial->color = material->color;
        drawMaterial->additive = material->additive;
        drawMaterial->depthTest = material->depthTest;
        drawMaterial->mainTexture = material->mainTexture ? material->mainTexture : BuiltinShaders::SoftDot();
        drawMaterial->shader = ShaderKind::Particle;
        drawMaterial->doubleSided = true;
        drawMaterial->transparent = true;
    }
    // The call holds plain pointers to the mesh and the material, which this system's members keep
    // alive; both must stay in place until the calls are drawn.
    calls.push_back({&mesh, drawMaterial.get(), toWorld, WorldBounds(), sortingOrder});
}

bool FieldTraits<FloatRange>::Read(const Json& json, FloatRange& value, JsonReader& reader) {
    if (json.is_number()) {
        value = FloatRange(static_cast<float>(json.get<double>()));
        return true;
    }
    if (json.is_array()) {
        // Both ends are read before the value is touched, so a bad array leaves it as it was.
        float ends[2];
        if (!detail::ReadFloats(json, ends, 2, "a number, [min, max] or {\"min\": ..., \"max\": ...}",
                                reader))
            return false;
        value = FloatRange(ends[0], ends[1]);
        return true;
    }
    const TypeInfo* type = reader.Registry().Find<FloatRange>();
    if (!type || !json.is_object()) {
        reader.Expected("a number, [min, max] or {\"min\": ..., \"max\": ...}", json);
        return false;
    }
    return detail::ReadRecordValue(*type, &value, json, reader);
}

Json FieldTraits<FloatRange>::Write(const FloatRange& value, JsonWriter&) {
    // A constant is written as a plain number, 5 and not [5, 5]; Read takes both forms.
    if (value.min == value.max) return FloatToJson(value.min);
    Json out = Json::array();
    out.push_back(FloatToJson(value.min));
    out.push_back(FloatToJson(value.max));
    return out;
}

bool FieldTraits<ColorRange>::Read(const Json& json, ColorRange& value, JsonReader& reader) {
    const TypeInfo* type = reader.Registry().Find<ColorRange>();
    // Objects are taken as the min and max form when the type is registered; other input is read
    // as a single colour that becomes both ends.
    if (json.is_object() && type) return detail::ReadRecordValue(*type, &value, json, reader);
    Color constant;
    if (!FieldTraits<Color>::Read(json, constant, reader)) return false;
    value = ColorRange(constant);
    return true;
}

Json FieldTraits<ColorRange>::Write(const ColorRange& value, JsonWriter& writer) {
    // Equal ends are written as one colour, which Read turns back into a constant range.
    if (value.min == value.max) return FieldTraits<Color>::Write(value.min, writer);
    Json out = Json::object();
    out["min"] = FieldTraits<Color>::Write(value.min, writer);
    out["max"] = FieldTraits<Color>::Write(value.max, writer);
    return out;
}

}  // namespace engine
