/*
 * Draws a text either as a textured quad mesh in the world or through the overlay painter on the
 * screen. World text goes through CollectDraws, which calls Rebuild to bring the cached mesh up to
 * date and then hands out pointers to it and to the renderer's own material. WorldBounds relies on
 * the same cache, so either call may be the one that builds it. Screen text skips the mesh and is
 * laid out by the painter in DrawOverlay.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/OverlayPainter.h"

namespace engine {

TextLayoutOptions TextRenderer::LayoutOptions() const {
    TextLayoutOptions options;
    options.fontSize = fontSize;
    options.alignment = alignment;
    options.verticalAlignment = verticalAlignment;
    options.wrapWidth = wrapWidth;
    options.lineSpacing = lineSpacing;
    return options;
}

Font* TextRenderer::UsedFont() const {
    return font ? font.get() : Font::Default().get();
}

void TextRenderer::Rebuild() const {
    Font* used = UsedFont();
    TextLayoutOptions options = LayoutOptions();
    // Every input baked into the mesh has to be compared here. A layout option added to
    // LayoutOptions but left out of this test would leave stale text on show. The two colours
    // count only with a rim, as only then are they stored in the vertices.
    if (built && builtText == text && builtFont == used && builtPixelsPerUnit == pixelsPerUnit &&
        builtOptions.fontSize == options.fontSize && builtOptions.alignment == options.alignment &&
        builtOptions.verticalAlignment == options.verticalAlignment &&
        builtOptions.wrapWidth == options.wrapWidth && builtOptions.lineSpacing == options.lineSpacing &&
        builtOutlineWidth == outlineWidth &&
        (outlineWidth <= 0.0f || (builtColor == color && builtOutlineColor == outlineColor)))
        return;
    // The inputs are recorded before the font check, so having no font is cached as an empty mesh
    // too and is not tried again until an input changes.
    built = true;
    builtText = text;
    builtFont = used;
    builtOptions = options;
    builtPixelsPerUnit = pixelsPerUnit;
    builtColor = color;
    builtOutlineColor = outlineColor;
    builtOutlineWidth = outlineWidth;
    mesh.Clear();
    ownMaterial.mainTexture.reset();
    localBounds = Bounds();
    if (!used) return;

    TextLayout layout = used->Layout(text, options);
    // World units per font pixel: at 100 pixels per unit a 32 pixel em stands 0.32 units tall.
    // Zero or a negative value falls back to 0.01 instead of dividing by it.
    float unit = pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 0.01f;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    // Appends one copy of the whole text. The shift is in font pixels, as it is added before the
    // scaling by unit.
    auto addGlyphs = [&](glm::vec2 shift, const Color& tint) {
        for (const auto& quad : layout.quads) {
            // Indices count from the vertices already there: the second quad starts at 4 and gives
            // 4, 6, 5 and 4, 7, 6.
            auto first = static_cast<std::uint32_t>(positions.size());
            Rect p = quad.position;
            p.x += shift.x;
            p.y += shift.y;
            const Rect& t = quad.uv;
            positions.insert(positions.end(), {{p.XMin() * unit, p.YMin() * unit, 0},
                                               {p.XMax() * unit, p.YMin() * unit, 0},
                                               {p.XMax() * unit, p.YMax() * unit, 0},
                                               {p.XMin() * unit, p.YMax() * unit, 0}});
            uvs.insert(
                uvs.end(),
                {{t.XMin(), t.YMin()}, {t.XMax(), t.YMin()}, {t.XMax(), t.YMax()}, {t.XMin(), t.YMax()}});
            colors.insert(colors.end(), 4, tint);
            // Facing -Z: see the winding rule on Mesh.
            indices.insert(indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        }
    };
    // The rim is the glyphs drawn eight times round their place, under the glyphs themselves.
    if (outlineWidth > 0.0f) {
        const float w = outlineWidth;
        // The diagonal copies lie as far out as the straight ones: for a width of 2 each axis
        // moves 1.414, a distance of 2. With a rim ten glyphs cost 90 quads.
        const float d = w * 0.7071f;
        for (glm::vec2 shift : {glm::vec2(w, 0), glm::vec2(-w, 0), glm::vec2(0, w), glm::vec2(0, -w),
                                glm::vec2(d, d), glm::vec2(-d, d), glm::vec2(d, -d), glm::vec2(-d, -d)})
            addGlyphs(shift, outlineColor);
    }
    // Without a rim the colour is the material's tint, so fading a number does not rebuild it.
    addGlyphs({0.0f, 0.0f}, outlineWidth > 0.0f ? color : Color::White);
    std::vector<glm::vec3> normals(positions.size(), glm::vec3(0, 0, -1));
    mesh.name = "Text";
    mesh.SetPositions(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUvs(std::move(uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetIndices(std::move(indices));
    const Rect& b = layout.bounds;
    localBounds =
        Bounds::FromMinMax({b.XMin() * unit, b.YMin() * unit, 0}, {b.XMax() * unit, b.YMax() * unit, 0});
    ownMaterial.mainTexture = layout.atlas;
}

// Screen text has its position in pixels, so it reports just that point with no size and leaves
// the mesh unbuilt.
Bounds TextRenderer::WorldBounds() const {
    if (space == TextSpace::Screen) return Bounds(GetTransform().Position(), glm::vec3(0.0f));
    Rebuild();
    return TransformBounds(localBounds, GetTransform().LocalToWorldMatrix());
}

void TextRenderer::CollectDraws(std::vector<DrawCall>& calls) {
    if (space != TextSpace::World || text.empty()) return;
    Rebuild();
    // Without a font, Rebuild leaves the texture null, and a layout may give no quads; neither
    // makes a draw call.
    if (!ownMaterial.mainTexture || mesh.VertexCount() == 0) return;
    // Set at each collection, since alwaysOnTop and a rimless colour can change without causing a
    // rebuild.
    ownMaterial.shader = ShaderKind::Unlit;
    ownMaterial.transparent = true;
    ownMaterial.doubleSided = true;
    ownMaterial.depthTest = !alwaysOnTop;
    // With a rim the colours are in the vertices, so the rim and the glyphs can differ.
    ownMaterial.color = outlineWidth > 0.0f ? Color::White : color;
    // The call points into this renderer, so the renderer must stay alive and unchanged until the
    // call is drawn.
    calls.push_back({&mesh, &ownMaterial, GetTransform().LocalToWorldMatrix(),
                     TransformBounds(localBounds, GetTransform().LocalToWorldMatrix()), sortingOrder});
}

void TextRenderer::DrawOverlay(OverlayPainter& painter) {
    if (space != TextSpace::Screen || text.empty()) return;
    Font* used = UsedFont();
    if (!used) return;
    painter.DrawText(*used, text, glm::vec2(GetTransform().Position()), LayoutOptions(), color);
}

}  // namespace engine
