/*
 * Adds one quad over the element's rectangle, and nothing when that rectangle is empty or the
 * colour is fully transparent.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

void RawImage::Populate(UiDrawList& list) {
    Rect area = GetRectTransform().Rect();
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    Color drawn = DrawColor(list.GroupAlpha());
    if (drawn.a <= 0.0f) return;
    list.AddRect(area, uvRect, drawn, texture);
}

}  // namespace engine
