#pragma once

namespace engine {

// Smooth gradient noise in [0, 1]: exactly 0.5 on integer lattice points, the same for the same
// input on every run and platform, and repeating every 256 units along both axes.
float PerlinNoise(float x, float y);

}  // namespace engine
