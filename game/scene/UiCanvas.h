#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace Zelk::UI {

// A UI screen that the UiController creates once from its template and keeps for the whole run. The
// template's root object carries the canvas and the UiCanvas.
class UiCanvas : public engine::Behaviour {
public:
    // The canvas on this object, looked up on first use and kept.
    engine::Canvas* Canvas();

protected:
    UiCanvas() = default;

private:
    engine::Ref<engine::Canvas> cachedCanvas;
    bool canvasLookedUp = false;
};

}  // namespace Zelk::UI
