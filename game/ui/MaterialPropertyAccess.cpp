#include "game/ui/MaterialPropertyAccess.h"

#include <algorithm>

namespace Zelk::General {

int MaterialPropertyAccess::ShaderPropertyId() {
    if (cachedShaderPropertyId < 0)
        cachedShaderPropertyId = engine::Material::PropertyToID(shaderPropertyName);
    return cachedShaderPropertyId;
}

const std::vector<std::shared_ptr<engine::Material>>& MaterialPropertyAccess::Materials() {
    // An empty cache is not final: each call tries the renderer again until it yields materials.
    if (!cachedMaterials.empty()) return cachedMaterials;
    auto* renderer = rendererComponent.Get();
    if (!renderer) return cachedMaterials;
    auto materials = renderer->Materials();
    // Erases nulls from a local copy, leaving the renderer's own list intact.
    std::erase(materials, nullptr);
    cachedMaterials = std::move(materials);
    return cachedMaterials;
}

void MaterialPropertyAccess::SetMaterial(std::shared_ptr<engine::Material> material) {
    cachedMaterials = {std::move(material)};
    std::erase(cachedMaterials, nullptr);
}

void MaterialPropertyAccess::SetMaterials(std::vector<std::shared_ptr<engine::Material>> materials) {
    cachedMaterials = std::move(materials);
    std::erase(cachedMaterials, nullptr);
}

void MaterialPropertyAccess::SetRenderer(engine::Drawable* renderer) {
    rendererComponent = renderer;
}

// Materials are held by shared pointer, so every other holder of them sees the new shader too.
void MaterialPropertyAccess::SetShader(engine::ShaderKind shader) {
    for (auto& material : Materials()) material->shader = shader;
}

}  // namespace Zelk::General
