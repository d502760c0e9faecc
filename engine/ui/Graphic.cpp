/*
 * Asks for the RectTransform at creation, and mixes the drawn colour afresh per call, leaving
 * color and tint unchanged.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::OnCreate() {
    RectTransform::Of(GetGameObject());
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color drawn = color * tint;
    drawn.a *= groupAlpha;
    return drawn;
}

RectTransform& Graphic::GetRectTransform() {
    return RectTransform::Of(GetGameObject());
}

}  // namespace engine
