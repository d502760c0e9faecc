#include "engine/core/Random.h"

#include "engine/core/MathUtil.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
constexpr std::uint32_t RotateLeft(std::uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

// SplitMix64 spreads any seed, including 0 and small counters, over the whole state.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr float TwoPi = 2.0f * Pi;
}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    std::uint64_t mixer = seed;
    std::uint64_t low = SplitMix64(mixer);
    std::uint64_t high = SplitMix64(mixer);
    SetState({static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32),
              static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(high >> 32)});
}

void Random::SetState(const std::array<std::uint32_t, 4>& value) {
    state = value;
    // An all-zero state is the one fixed point of xoshiro; it would emit zeros forever.
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t result = RotateLeft(state[1] * 5u, 7) * 9u;
    std::uint32_t shifted = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= shifted;
    state[3] = RotateLeft(state[3], 11);
    return result;
}

float Random::Value() {
    // 24 bits fill a float mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: unbiased, and rarely needs a second draw.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
    float lo = std::fmin(min, max);
    float hi = std::fmax(min, max);
    return Clamp(min + (max - min) * Value(), lo, hi);
}

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the enclosing cube keeps the density uniform; about half the draws survive.
    while (true) {
        glm::vec3 point(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(point, point) <= 1.0f) return point;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    while (true) {
        glm::vec2 point(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(point, point) <= 1.0f) return point;
    }
}

glm::vec3 Random::OnUnitSphere() {
    // Uniform height and longitude give a uniform sphere (Archimedes' hat-box theorem).
    float z = Range(-1.0f, 1.0f);
    float longitude = Value() * TwoPi;
    float radius = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {radius * std::cos(longitude), radius * std::sin(longitude), z};
}

glm::quat Random::UniformRotation() {
    // Shoemake's construction: uniform on the unit 3-sphere, hence over rotations.
    float u1 = Value();
    float a = Value() * TwoPi;
    float b = Value() * TwoPi;
    float s1 = std::sqrt(1.0f - u1);
    float s2 = std::sqrt(u1);
    return glm::quat(s2 * std::cos(b), s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b));
}

Random& Random::Global() {
    static Random instance(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return instance;
}

}  // namespace engine
