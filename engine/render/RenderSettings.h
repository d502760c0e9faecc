#pragma once

#include "core/Color.h"

namespace engine {

// Scene-wide lighting values, back to these defaults on a static reset.
struct RenderSettings {
    static constexpr Color DefaultAmbientLight{0.3f, 0.3f, 0.3f, 1.0f};
    // Reaches every lit surface from all sides, on top of the directional light.
    static inline Color ambientLight = DefaultAmbientLight;
};

}  // namespace engine
