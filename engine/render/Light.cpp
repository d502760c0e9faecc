#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/StaticReset.h"

namespace engine {

namespace {
std::vector<Light*>& Live() {
    static std::vector<Light*> lights;
    return lights;
}

[[maybe_unused]] const bool registered = [] {
    StaticResets::Register("Light", [] {
        Live().clear();
        RenderSettings::ambientLight = RenderSettings::DefaultAmbientLight;
    });
    return true;
}();
}  // namespace

void Light::OnEnable() {
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void Light::OnDisable() {
    std::erase(Live(), this);
}

std::vector<Light*> Light::AllLights() {
    std::vector<Light*> result;
    for (Light* light : Live())
        if (light->IsActiveAndEnabled()) result.push_back(light);
    return result;
}

Light* Light::MainDirectional() {
    for (Light* light : Live())
        if (light->IsActiveAndEnabled() && light->type == LightType::Directional) return light;
    return nullptr;
}

}  // namespace engine
