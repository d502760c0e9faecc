#pragma once

#include <vector>

#include "core/Color.h"
#include "core/Component.h"
#include "render/RenderSettings.h"

namespace engine {

enum class LightType { Directional };

// A light that shines along its object's +Z. The renderer lights the scene with the first enabled
// directional light, plus RenderSettings::ambientLight everywhere.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White;
    float intensity = 1.0f;

    // Enabled lights on active objects, in the order they were enabled.
    static std::vector<Light*> AllLights();
    static Light* MainDirectional();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
