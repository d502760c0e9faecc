/*
 * Writes one colour to each material of the renderer. Without a renderer nothing happens, and
 * empty material entries are skipped.
 */
#include "game/merge/ChangeRendererColor.h"

#include "engine/render/Drawable.h"
#include "engine/render/Material.h"

namespace Merge {

void ChangeRendererColor::SetColor(const engine::Color& colour) {
    auto* renderer = rendererComponent.Get();
    if (!renderer) return;
    for (const auto& material : renderer->Materials())
        if (material) material->SetColor(engine::Material::ColorProperty, colour);
}

}  // namespace Merge
