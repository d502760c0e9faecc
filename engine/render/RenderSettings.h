#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class FogMode {
    Off,
    // Clear up to startDistance, fully fog at endDistance.
    Linear,
    // The clear share falls as exp(-density x distance).
    Exponential,
    // exp(-(density x distance)^2): clearer near the camera, thicker far off.
    ExponentialSquared,
};

// Fog over the world's surfaces by their distance from the camera; screen overlays are left clear.
struct FogSettings {
    FogMode mode = FogMode::Off;
    Color color{0.76f, 0.87f, 0.95f, 1.0f};
    float startDistance = 40.0f;  // world units, Linear
    float endDistance = 160.0f;   // world units, Linear
    float density = 0.01f;        // per world unit, the exponential modes; 0.01 leaves 37% at 100 m
};

// The gradient a camera clearing to the sky draws behind everything: horizonColor straight ahead,
// blending to topColor straight up and bottomColor straight down.
struct SkySettings {
    Color topColor{0.30f, 0.56f, 0.90f, 1.0f};
    Color horizonColor{0.76f, 0.87f, 0.95f, 1.0f};
    Color bottomColor{0.55f, 0.66f, 0.72f, 1.0f};
    // Below 1 the horizon colour stays near the horizon; above 1 it spreads up the sky.
    float exponent = 0.6f;
};

// The directional light's shadow map, fitted each frame to the main camera's view.
struct ShadowSettings {
    float distance = 60.0f;  // world units in front of the camera that get shadows; 60 covers an island view
    int resolution = 2048;   // pixels per side of the map, 256..4096
    // Taps each side of the centre for soft shadows: 1 samples 3 x 3 filtered taps.
    int softness = 1;
};

// Scene-wide lighting and looks, back to these defaults on a static reset. Code may set them
// directly; a scene sets them with a RenderEnvironment.
struct RenderSettings {
    static constexpr Color DefaultAmbientLight{0.3f, 0.3f, 0.3f, 1.0f};
    // Reaches every lit surface from all sides, on top of the directional light.
    static inline Color ambientLight = DefaultAmbientLight;
    static inline FogSettings fog;
    static inline SkySettings sky;
    static inline ShadowSettings shadows;

    // The defaults, held by no RenderEnvironment until one is enabled or applies again.
    static void Reset();
};

// A scene's render settings as data: while enabled it puts its values into RenderSettings (again
// every frame, so edits show); when disabled (its scene unloaded) the defaults come back. With
// several enabled (additive scenes), the one enabled last holds the settings, and when it goes
// another takes over from the next frame.
//   {"type": "RenderEnvironment", "ambientLight": "#5A6470",
//    "fog": {"mode": "Linear", "color": "#C8DDF0", "startDistance": 30, "endDistance": 140},
//    "sky": {"topColor": "#4A8FE0", "horizonColor": "#C8DDF0", "bottomColor": "#8FA8B8"},
//    "shadows": {"distance": 60, "resolution": 2048, "softness": 1}}
class RenderEnvironment : public Behaviour {
public:
    Color ambientLight = RenderSettings::DefaultAmbientLight;
    FogSettings fog;
    SkySettings sky;
    ShadowSettings shadows;

    void Apply() const;

protected:
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;
};

}  // namespace engine
