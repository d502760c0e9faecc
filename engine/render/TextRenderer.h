#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class TextSpace { World, Screen };

// A label. In the world it lies in its object's XY plane, read from the -Z side, fontSize /
// pixelsPerUnit world units tall per em. On the screen it is drawn over every camera at its object's x and y
// in pixels (origin bottom-left), fontSize pixels per em. The alignments place the text around that point.
class TextRenderer : public Drawable {
public:
    std::string text;
    std::shared_ptr<Font> font;  // null: the default font
    float fontSize = 32.0f;      // pixels per em
    Color color = Color::White;
    TextAlignment alignment = TextAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    float wrapWidth = 0.0f;  // font pixels; 0 never wraps
    float lineSpacing = 1.0f;
    TextSpace space = TextSpace::World;
    float pixelsPerUnit = 100.0f;  // world text only
    // World text: a rim of this colour round each glyph, outlineWidth font pixels wide (0 for none),
    // so a number reads over any ground.
    Color outlineColor = Color::Black;
    float outlineWidth = 0.0f;
    // World text: drawn over whatever is in front of it (damage numbers coming out of a body). Put a
    // Billboard on the object to keep it facing the camera.
    bool alwaysOnTop = false;

    Bounds WorldBounds() const override;
    bool InOverlay() const override { return space == TextSpace::Screen; }

    TextLayoutOptions LayoutOptions() const;
    Font* UsedFont() const;

protected:
    void CollectDraws(std::vector<DrawCall>& calls) override;
    void DrawOverlay(OverlayPainter& painter) override;

private:
    // The mesh is a cache of the text and settings, remade when any of them changed.
    void Rebuild() const;

    mutable Mesh mesh;
    mutable Material ownMaterial;
    mutable Bounds localBounds;
    mutable std::string builtText;
    mutable const Font* builtFont = nullptr;
    mutable TextLayoutOptions builtOptions;
    mutable float builtPixelsPerUnit = 0.0f;
    mutable Color builtColor;
    mutable Color builtOutlineColor;
    mutable float builtOutlineWidth = 0.0f;
    mutable bool built = false;
};

}  // namespace engine
