/*
 * Draws 2D quads over the frame in pixel coordinates, with y growing upwards from the bottom edge.
 * The drawing methods all end up in DrawQuad, which queues corners, uvs and colours while the
 * texture stays the same; Flush moves the queue into one dynamic Mesh and draws it. A change of
 * texture, a new clip rectangle, the end of a text or End forces a flush, so quads appear in the
 * order they were issued. Quads are accepted only between Begin and End.
 */
#include "engine/render/OverlayPainter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/GL.h"

namespace engine {

void OverlayPainter::Begin(int frameWidth, int frameHeight) {
    width = frameWidth;
    height = frameHeight;
    active = true;
    batchTexture = nullptr;
    clipRect.reset();
    batch.dynamic = true;
    batch.name = "Overlay batch";
    glDisable(GL_SCISSOR_TEST);
}

void OverlayPainter::End() {
    // Comes before the scissor test is switched off, so the clip rectangle still applies to the
    // quads in the queue.
    Flush();
    glDisable(GL_SCISSOR_TEST);
    active = false;
}

void OverlayPainter::DrawQuad(const std::array<glm::vec2, 4>& corners,
                              const std::array<glm::vec2, 4>& quadUvs, const Color& color, Texture* texture) {
    if (!active) {
        Log::Error("OverlayPainter used outside the overlay pass; the quad is dropped");
        return;
    }
    // Plain rectangles use the white texture, so a run of them shares one batch. Only a raw
    // pointer is kept, so a texture must stay alive until the next flush.
    Texture* used = texture ? texture : &BuiltinShaders::White();
    if (used != batchTexture) {
        Flush();
        batchTexture = used;
    }
    // Indices count from the start of the queue: the third quad begins at vertex 8.
    auto first = static_cast<std::uint32_t>(positions.size());
    for (int i = 0; i < 4; ++i) {
        positions.emplace_back(corners[i], 0.0f);
        uvs.push_back(quadUvs[i]);
        colors.push_back(color);
    }
    // Facing the overlay's camera: see the winding rule on Mesh.
    indices.insert(indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
}

void OverlayPainter::DrawTexture(const Rect& rect, Texture& texture, const Rect& uv, const Color& tint) {
    DrawQuad(
        {rect.Min(), glm::vec2(rect.XMax(), rect.YMin()), rect.Max(), glm::vec2(rect.XMin(), rect.YMax())},
        {uv.Min(), glm::vec2(uv.XMax(), uv.YMin()), uv.Max(), glm::vec2(uv.XMin(), uv.YMax())}, tint,
        &texture);
}

void OverlayPainter::DrawRect(const Rect& rect, const Color& color) {
    DrawQuad(
        {rect.Min(), glm::vec2(rect.XMax(), rect.YMin()), rect.Max(), glm::vec2(rect.XMin(), rect.YMax())},
        {glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f)}, color, nullptr);
}

void OverlayPainter::DrawSprite(const Rect& rect, const Sprite& sprite, const Color& tint) {
    // A sprite without a texture draws nothing, whereas a null texture passed to DrawQuad means
    // white.
    if (!sprite.texture) return;
    DrawTexture(rect, *sprite.texture, sprite.UvRect(), tint);
}

Rect OverlayPainter::DrawText(Font& font, std::string_view text, const glm::vec2& origin,
                              const TextLayoutOptions& options, const Color& color) {
    // Without an atlas nothing is drawn, but the bounds are still returned, offset by the origin
    // as passed in.
    TextLayout layout = font.Layout(text, options);
    if (layout.atlas) {
        // Whole pixels keep small glyphs sharp.
        glm::vec2 at(std::round(origin.x), std::round(origin.y));
        for (const auto& quad : layout.quads) {
            Rect placed{quad.position.x + at.x, quad.position.y + at.y, quad.position.width,
                        quad.position.height};
            DrawTexture(placed, *layout.atlas, quad.uv, color);
        }
        // The batch points at the atlas; the layout's handle keeps it alive only until here.
        Flush();
    }
    return {layout.bounds.x + origin.x, layout.bounds.y + origin.y, layout.bounds.width,
            layout.bounds.height};
}

void OverlayPainter::SetClipRect(const std::optional<Rect>& clip) {
    // The scissor test applies at the moment of drawing, so quads queued under the previous clip
    // must go out before it changes.
    Flush();
    clipRect = clip;
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        // glScissor counts from the bottom-left corner, as the overlay does, so y needs no flip.
        // Negative sizes become 0 because GL rejects them.
        glScissor(static_cast<GLint>(std::floor(clip->x)), static_cast<GLint>(std::floor(clip->y)),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(clip->width))),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(clip->height))));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void OverlayPainter::Flush() {
    if (indices.empty() || !batchTexture) {
        positions.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
        return;
    }
    Shader& shader = BuiltinShaders::Overlay();
    if (shader.Use()) {
        // The same mirror in Z as a camera's view, so the quads face the viewer as meshes do.
        glm::mat4 projection =
            glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
        shader.Set("uViewProjection", projection * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)));
        batchTexture->Bind(0);
        // The counts disagree between these calls, which does no harm because Mesh checks them
        // only in Draw.
        batch.SetPositions(std::move(positions));
        batch.SetUvs(std::move(uvs));
        batch.SetColors(std::move(colors));
        batch.SetIndices(std::move(indices));
        batch.SetNormals({});
        batch.Draw();
    }
    // Moved-from vectors have no promised contents, so they are cleared before reuse. This also
    // drops the queue when the shader could not be used.
    positions.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    // Makes the next DrawQuad set its texture afresh and leaves no pointer to one that may be gone
    // by then.
    batchTexture = nullptr;
}

}  // namespace engine
