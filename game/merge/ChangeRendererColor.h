#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Drawable;
}

namespace Merge {

// Recolours one renderer; the slot highlight hooks drive it.
class ChangeRendererColor : public engine::Behaviour {
public:
    // Changes the renderer's own material instances, never the shared materials.
    void SetColor(const engine::Color& colour);
    void ChangeToRed() { SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f)); }
    void ChangeToGreen() { SetColor(engine::Color(0.0f, 1.0f, 0.0f, 1.0f)); }
    void ChangeToGrey() { SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1.0f)); }

    // Tuning field.
    engine::Ref<engine::Drawable> rendererComponent;
};

}  // namespace Merge
