/*
 * Merges the world boxes of a look's enabled drawables into one, which ResourceGenerator uses to
 * place damage numbers.
 */
#include "game/resource/ResourceGeneratorVisual.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Drawable.h"

namespace Resource {

engine::Bounds ResourceGeneratorVisual::CalculateBounds() const {
    // The first box seeds both corners; starting from zero would stretch the result to the world's
    // origin.
    bool first = true;
    glm::vec3 low(0.0f), high(0.0f);
    for (auto* drawable : GetGameObject().GetComponentsInChildren<engine::Drawable>(false)) {
        if (!drawable->Enabled()) continue;
        const engine::Bounds box = drawable->WorldBounds();
        if (first) {
            low = box.Min();
            high = box.Max();
            first = false;
        } else {
            low = glm::min(low, box.Min());
            high = glm::max(high, box.Max());
        }
    }
    if (first) return engine::Bounds(GetTransform().Position(), glm::vec3(0.0f));
    // Bounds takes centre and full size.
    return engine::Bounds((low + high) * 0.5f, high - low);
}

}  // namespace Resource
