#pragma once

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A label laid out inside the element's rectangle. Glyphs are drawn at the screen's pixel size, so
// text stays sharp whatever the canvas scale.
class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;  // null: the default font
    float fontSize = 32.0f;      // canvas units per em
    TextAlignment alignment = TextAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    bool wrap = true;  // break lines at spaces to stay inside the rectangle's width
    float lineSpacing = 1.0f;
    // Picks the largest whole size from minFontSize to maxFontSize that fits the rectangle.
    bool bestFit = false;
    float minFontSize = 10.0f;
    float maxFontSize = 40.0f;
    // Glyphs are cut at the rectangle's edges, so a line longer than it never spills over (a text
    // field's line, scrolled to keep its caret in view).
    bool clipToRect = false;
    // Canvas units the text is drawn to the left of where its alignment places it.
    float scrollOffset = 0.0f;

    void SetText(const std::string& value) { text = value; }
    Font* UsedFont() const;
    // The size drawn, in canvas units: fontSize, or with bestFit the size that fits the rectangle when
    // one canvas unit covers pixelsPerUnit screen pixels.
    float ShownFontSize(float pixelsPerUnit = 1.0f);

    void Populate(UiDrawList& list) override;

private:
    TextLayoutOptions OptionsFor(float size, float pixelsPerUnit, float width) const;
    float FitSize(Font& used, float pixelsPerUnit, float width, float height);

    // The last best fit, kept while nothing it depends on changes.
    struct Fit {
        std::string text;
        const Font* font = nullptr;
        float pixelsPerUnit = 0.0f, width = 0.0f, height = 0.0f, minSize = 0.0f, maxSize = 0.0f;
        float lineSpacing = 0.0f;
        bool wrap = false;
        float size = 0.0f;
        bool valid = false;
    } fit;
};

}  // namespace engine
