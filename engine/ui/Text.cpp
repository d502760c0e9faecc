/*
 * Turns a string into textured glyph quads inside the element's rectangle. Populate picks the font
 * size, has the font lay the text out in screen pixels, then scales each glyph back to canvas
 * units and hands it to the draw list. With bestFit the size comes from a search over measured
 * layouts, whose last result is cached in fit. Measuring and drawing share OptionsFor, so both
 * wrap and space lines alike.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
// Measured sizes come from sums of glyph advances; this much over the rectangle still counts as fitting.
constexpr float FitSlackPixels = 0.01f;

// Cuts a glyph's rectangle to the area and its texture rectangle with it, in proportion; false when
// nothing of it is left.
bool Clip(Rect& placed, Rect& uv, const Rect& area) {
    // An empty glyph has nothing to draw and would divide by zero below.
    if (placed.width <= 0.0f || placed.height <= 0.0f) return false;
    const float xMin = std::max(placed.XMin(), area.XMin()), xMax = std::min(placed.XMax(), area.XMax());
    const float yMin = std::max(placed.YMin(), area.YMin()), yMax = std::min(placed.YMax(), area.YMax());
    if (xMin >= xMax || yMin >= yMax) return false;
    // Both mappings read the uncut placed and uv, so placed is replaced only after uv is computed.
    // A glyph 10 wide at x = 0, cut at x = 4, with uv.x 0.5 and uv.width 0.2 keeps a uv width of
    // 0.08.
    auto u = [&](float x) { return uv.x + (x - placed.x) / placed.width * uv.width; };
    auto v = [&](float y) { return uv.y + (y - placed.y) / placed.height * uv.height; };
    uv = {u(xMin), v(yMin), u(xMax) - u(xMin), v(yMax) - v(yMin)};
    placed = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
    return true;
}
}  // namespace

Font* Text::UsedFont() const {
    return font ? font.get() : Font::Default().get();
}

TextLayoutOptions Text::OptionsFor(float size, float pixelsPerUnit, float width) const {
    TextLayoutOptions options;
    options.fontSize = size * pixelsPerUnit;
    options.alignment = alignment;
    options.verticalAlignment = verticalAlignment;
    // Widths are passed in pixels like the font size; 0 stands for no wrapping.
    options.wrapWidth = wrap && width > 0.0f ? width * pixelsPerUnit : 0.0f;
    options.lineSpacing = lineSpacing;
    return options;
}

float Text::FitSize(Font& used, float pixelsPerUnit, float width, float height) {
    // Holds every input that the measured size depends on; a new option that affects measuring
    // must join this test and the stored entry. There is one entry, so asking with another
    // pixelsPerUnit replaces it.
    if (fit.valid && fit.text == text && fit.font == &used && fit.pixelsPerUnit == pixelsPerUnit &&
        fit.width == width && fit.height == height && fit.minSize == minFontSize &&
        fit.maxSize == maxFontSize && fit.lineSpacing == lineSpacing && fit.wrap == wrap)
        return fit.size;
    int low = static_cast<int>(std::ceil(std::max(1.0f, minFontSize)));
    int high = static_cast<int>(std::floor(std::max(maxFontSize, minFontSize)));
    // Stays the answer when no size fits, so the text may then overflow.
    int best = low;
    // Binary search, relying on smaller sizes fitting whenever a larger one does. From 10 to 40 it
    // tries 25; if that fits, 33; if that doesn't, 29.
    while (low <= high) {
        int middle = low + (high - low) / 2;
        glm::vec2 size = used.Measure(text, OptionsFor(static_cast<float>(middle), pixelsPerUnit, width));
        if (size.x <= width * pixelsPerUnit + FitSlackPixels &&
            size.y <= height * pixelsPerUnit + FitSlackPixels) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // Filled by position, so the values must follow the order of Fit's fields.
    fit = {text,        &used,       pixelsPerUnit, width, height,
           minFontSize, maxFontSize, lineSpacing,   wrap,  static_cast<float>(best),
           true};
    return fit.size;
}

float Text::ShownFontSize(float pixelsPerUnit) {
    Font* used = UsedFont();
    if (!bestFit || !used || pixelsPerUnit <= 0.0f) return fontSize;
    Rect area = GetRectTransform().Rect();
    return FitSize(*used, pixelsPerUnit, area.width, area.height);
}

void Text::Populate(UiDrawList& list) {
    if (text.empty()) return;
    Font* used = UsedFont();
    float pixelsPerUnit = list.PixelsPerUnit();
    if (!used || pixelsPerUnit <= 0.0f) return;
    Color drawn = DrawColor(list.GroupAlpha());
    if (drawn.a <= 0.0f) return;
    Rect area = GetRectTransform().Rect();
    TextLayout layout =
        used->Layout(text, OptionsFor(ShownFontSize(pixelsPerUnit), pixelsPerUnit, area.width));
    // A quad with a null texture is drawn as plain colour, so without an atlas each glyph would
    // become a solid block.
    if (!layout.atlas) return;

    // The layout's origin is where its alignment says: the left, middle or right of the rectangle, and
    // its top, middle or bottom.
    glm::vec2 origin(alignment == TextAlignment::Left     ? area.XMin()
                     : alignment == TextAlignment::Center ? area.Center().x
                                                          : area.XMax(),
                     verticalAlignment == VerticalAlignment::Top      ? area.YMax()
                     : verticalAlignment == VerticalAlignment::Middle ? area.Center().y
                                                                      : area.YMin());
    origin.x -= scrollOffset;
    float unit = 1.0f / pixelsPerUnit;
    for (const auto& glyph : layout.quads) {
        const Rect& p = glyph.position;
        Rect placed{origin.x + p.x * unit, origin.y + p.y * unit, p.width * unit, p.height * unit};
        // Copied because Clip changes it in place.
        Rect uv = glyph.uv;
        if (clipToRect && !Clip(placed, uv, area)) continue;
        list.AddRect(placed, uv, drawn, layout.atlas);
    }
}

}  // namespace engine
