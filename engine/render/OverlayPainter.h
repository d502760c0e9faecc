#pragma once

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

// Draws flat shapes in screen pixels (origin bottom-left) over the frame, in call order: later
// calls cover earlier ones. Quads are batched until the texture or the clip changes. Only valid
// inside the renderer's overlay pass.
class OverlayPainter {
public:
    int Width() const { return width; }
    int Height() const { return height; }

    void DrawRect(const Rect& rect, const Color& color);
    void DrawTexture(const Rect& rect, Texture& texture, const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f},
                     const Color& tint = Color::White);
    void DrawSprite(const Rect& rect, const Sprite& sprite, const Color& tint = Color::White);
    // Corners and texture coordinates in the order bottom-left, bottom-right, top-right, top-left,
    // for rotated or skewed quads. A null texture draws the colour alone.
    void DrawQuad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                  const Color& color, Texture* texture);
    // Lays the text out around origin (see TextLayout) and returns the block's rectangle in pixels.
    Rect DrawText(Font& font, std::string_view text, const glm::vec2& origin,
                  const TextLayoutOptions& options, const Color& color);

    // Only pixels inside the rect are touched until the clip is cleared (nullopt).
    void SetClipRect(const std::optional<Rect>& clip);
    // Sends the batch to the GPU now.
    void Flush();

private:
    friend class Renderer;
    void Begin(int frameWidth, int frameHeight);
    void End();

    int width = 0;
    int height = 0;
    bool active = false;
    Texture* batchTexture = nullptr;
    std::optional<Rect> clipRect;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    Mesh batch;
};

}  // namespace engine
