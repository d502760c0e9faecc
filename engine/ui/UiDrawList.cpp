/*
 * Collects one canvas's quads, moving each from element space to world space as it is added.
 * BeginElement must run before an element's quads, since its matrix applies to later additions
 * only. Triangles and rectangles both go through AddQuad.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::BeginElement(const glm::mat4& localToWorld, float groupAlpha, float unitPixels) {
    matrix = localToWorld;
    // Only stored: graphics read it through GroupAlpha and work it into the colour they pass.
    alpha = groupAlpha;
    pixelsPerUnit = unitPixels;
}

void UiDrawList::AddQuad(const std::array<glm::vec2, 4>& localCorners, const std::array<glm::vec2, 4>& uvs,
                         const Color& color, const std::shared_ptr<Texture>& texture) {
    Quad quad;
    // The w of 1 lets the matrix's translation apply.
    for (int i = 0; i < 4; ++i) quad.corners[i] = glm::vec3(matrix * glm::vec4(localCorners[i], 0.0f, 1.0f));
    quad.uvs = uvs;
    quad.color = color;
    quad.texture = texture;
    quads.push_back(std::move(quad));
}

void UiDrawList::AddTriangle(const std::array<glm::vec2, 3>& localCorners,
                             const std::array<glm::vec2, 3>& uvs, const Color& color,
                             const std::shared_ptr<Texture>& texture) {
    // The repeated corner gives the quad's other half no area.
    AddQuad({localCorners[0], localCorners[1], localCorners[2], localCorners[2]},
            {uvs[0], uvs[1], uvs[2], uvs[2]}, color, texture);
}

void UiDrawList::AddRect(const Rect& local, const Rect& uv, const Color& color,
                         const std::shared_ptr<Texture>& texture) {
    AddQuad({local.Min(), glm::vec2(local.XMax(), local.YMin()), local.Max(),
             glm::vec2(local.XMin(), local.YMax())},
            {uv.Min(), glm::vec2(uv.XMax(), uv.YMin()), uv.Max(), glm::vec2(uv.XMin(), uv.YMax())}, color,
            texture);
}

}  // namespace engine
