#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>

namespace engine {

// Seedable xoshiro128** generator. The same seed gives the same sequence on every platform and
// standard library, so replays and tests can rely on it. Not thread-safe.
class Random {
public:
    explicit Random(std::uint64_t seed = 0);

    void Seed(std::uint64_t seed);
    // The full generator state, for saving a sequence and resuming it later.
    std::array<std::uint32_t, 4> GetState() const { return state; }
    void SetState(const std::array<std::uint32_t, 4>& value);

    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, maxExclusive), without modulo bias; min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // Uniform between min and max, both included; the order of the ends does not matter.
    float Range(float min, float max);

    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();
    glm::vec3 OnUnitSphere();
    // Uniform over all rotations, not merely over Euler angles.
    glm::quat UniformRotation();

    // The process-wide instance for gameplay code; seeded from the clock on first use. Main thread only.
    static Random& Global();

private:
    std::array<std::uint32_t, 4> state{};
};

}  // namespace engine
