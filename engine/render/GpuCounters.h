#pragma once

#include <cstdint>

namespace engine {

// What was handed to GL since the program started, counted where the calls are made (every draw goes
// through Mesh::Draw, every program bind through Shader::Use), so a frame's share is the difference
// across it and nothing drawn is missed: scene, shadow map, sky and overlay alike.
struct GpuCounters {
    std::uint64_t drawCalls = 0;
    std::uint64_t programs = 0;   // program binds
    std::uint64_t triangles = 0;  // triangles submitted, before any culling by GL

    GpuCounters operator-(const GpuCounters& earlier) const {
        return {drawCalls - earlier.drawCalls, programs - earlier.programs, triangles - earlier.triangles};
    }
};

// The running totals of the GL context's thread (the only one that draws).
GpuCounters& IssuedToGpu();

}  // namespace engine
