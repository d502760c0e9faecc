/*
 * Tracks enabled lights in the current engine's list and answers queries from it in the order they
 * were enabled.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
std::vector<Light*>& Live() {
    return Engine::Current().Renderables().lights;
}
}  // namespace

void Light::OnEnable() {
    // The search keeps a repeated enable from listing a light twice.
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void Light::OnDisable() {
    std::erase(Live(), this);
}

std::vector<Light*> Light::AllLights() {
    std::vector<Light*> result;
    // Checked first because Live() goes through the current engine.
    if (!Engine::TryCurrent()) return result;
    for (Light* light : Live())
        if (light->IsActiveAndEnabled()) result.push_back(light);
    return result;
}

Light* Light::MainDirectional() {
    if (!Engine::TryCurrent()) return nullptr;
    for (Light* light : Live())
        if (light->IsActiveAndEnabled() && light->type == LightType::Directional) return light;
    return nullptr;
}

}  // namespace engine
