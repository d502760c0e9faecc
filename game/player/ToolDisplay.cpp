/*
 * Shows a pooled bubble with the sprite of the requested tool and sets its rotation back to
 * identity in every late update.
 */
#include "game/player/ToolDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/data/ToolDataAccessor.h"

namespace Tool {

void ToolDisplay::Display(ToolType type) {
    GetGameObject().SetActive(true);
    shown = type;
    if (auto* image = toolImage.Get()) image->SetSprite(Data::ToolDataAccessor::GetSprite(type));
    displayEvent.Invoke();
}

void ToolDisplay::OnLateUpdate() {
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace Tool
