#include "game/scene/UiCanvas.h"

#include "engine/core/GameObject.h"

namespace Zelk::UI {

engine::Canvas* UiCanvas::Canvas() {
    if (!canvasLookedUp) {
        cachedCanvas = GetComponent<engine::Canvas>();
        canvasLookedUp = true;
    }
    return cachedCanvas.Get();
}

}  // namespace Zelk::UI
