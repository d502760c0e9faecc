#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace engine {

enum class LightType { Directional };

// Hard: one filtered tap of the shadow map; Soft: RenderSettings::shadows.softness taps each side.
enum class LightShadows { None, Hard, Soft };

// A light that shines along its object's +Z. The renderer lights the scene with the first enabled
// directional light, plus RenderSettings::ambientLight everywhere.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White;
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 0.8f;  // 0..1: how much of this light a shadow takes away
    // Depth offset against a surface shadowing itself, in world units along the light; larger values
    // detach shadows from their casters.
    float shadowBias = 0.05f;

    // Enabled lights on active objects, in the order they were enabled.
    static std::vector<Light*> AllLights();
    static Light* MainDirectional();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
