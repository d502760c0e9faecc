#include "engine/core/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
// Ken Perlin's reference permutation of 0..255, doubled so a hash of (cell + 1) never wraps.
constexpr std::array<std::uint8_t, 256> BasePermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

constexpr std::array<std::uint8_t, 512> Permutation = [] {
    std::array<std::uint8_t, 512> table{};
    for (int i = 0; i < 512; ++i) table[i] = BasePermutation[i & 255];
    return table;
}();

// Quintic fade: continuous first and second derivatives across cell borders.
inline float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Dot product with one of the four diagonals (+-1, +-1); those keep the sum within [-1, 1], reached
// only at cell centres.
inline float Gradient(int hash, float x, float y) {
    return ((hash & 1) ? -x : x) + ((hash & 2) ? -y : y);
}

inline float Mix(float a, float b, float t) {
    return a + t * (b - a);
}

// Splits value into its lattice cell, wrapped to [0, 256), and the offset within that cell; the wrap
// is done in float so huge inputs cannot overflow an int.
inline int Cell(float value, float& fraction) {
    float floored = std::floor(value);
    fraction = value - floored;
    return static_cast<int>(floored - 256.0f * std::floor(floored * (1.0f / 256.0f)));
}
}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = 0.0f;
    float fy = 0.0f;
    int cx = Cell(x, fx) & 255;
    int cy = Cell(y, fy) & 255;

    int row0 = Permutation[cx] + cy;
    int row1 = Permutation[cx + 1] + cy;
    float n00 = Gradient(Permutation[row0], fx, fy);
    float n10 = Gradient(Permutation[row1], fx - 1.0f, fy);
    float n01 = Gradient(Permutation[row0 + 1], fx, fy - 1.0f);
    float n11 = Gradient(Permutation[row1 + 1], fx - 1.0f, fy - 1.0f);

    float u = Fade(fx);
    float v = Fade(fy);
    float value = Mix(Mix(n00, n10, u), Mix(n01, n11, u), v);
    float result = 0.5f * (value + 1.0f);
    return result < 0.0f ? 0.0f : (result > 1.0f ? 1.0f : result);
}

}  // namespace engine
