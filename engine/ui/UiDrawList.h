#pragma once

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

// What one canvas shows in a frame: textured, tinted quads in draw order, in world space (screen pixels
// for an overlay canvas). Graphics add quads in their own space; the list places them with the matrix
// of the element being drawn.
class UiDrawList {
public:
    struct Quad {
        // bottom-left, bottom-right, top-right, top-left; a triangle repeats its last corner
        std::array<glm::vec3, 4> corners;
        std::array<glm::vec2, 4> uvs;
        Color color;
        std::shared_ptr<Texture> texture;  // null: the colour alone
    };

    // The element about to add quads: its local-to-world matrix, the opacity of the UI groups above it
    // and how many screen pixels one of its local units covers (for sharp text).
    void BeginElement(const glm::mat4& localToWorld, float groupAlpha, float pixelsPerUnit);
    float GroupAlpha() const { return alpha; }
    float PixelsPerUnit() const { return pixelsPerUnit; }

    void AddQuad(const std::array<glm::vec2, 4>& localCorners, const std::array<glm::vec2, 4>& uvs,
                 const Color& color, const std::shared_ptr<Texture>& texture);
    void AddTriangle(const std::array<glm::vec2, 3>& localCorners, const std::array<glm::vec2, 3>& uvs,
                     const Color& color, const std::shared_ptr<Texture>& texture);
    // An axis-aligned rectangle with the matching part of the texture.
    void AddRect(const Rect& local, const Rect& uv, const Color& color,
                 const std::shared_ptr<Texture>& texture);

    const std::vector<Quad>& Quads() const { return quads; }
    bool Empty() const { return quads.empty(); }
    void Clear() { quads.clear(); }

private:
    std::vector<Quad> quads;
    glm::mat4 matrix{1.0f};
    float alpha = 1.0f;
    float pixelsPerUnit = 1.0f;
};

}  // namespace engine
