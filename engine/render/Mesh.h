#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"

namespace engine {

// Triangles with per-vertex positions, normals, texture coordinates and optional colours. A triangle
// (a, b, c) faces the way cross(b - a, c - a) points, and is seen from that side only unless the
// material is double-sided. The GPU copy is made on first draw and remade after any edit.
class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    // Edited every frame (text, batches): keeps one buffer and streams into it.
    bool dynamic = false;

    const std::vector<glm::vec3>& Positions() const { return positions; }
    const std::vector<glm::vec3>& Normals() const { return normals; }
    const std::vector<glm::vec2>& Uvs() const { return uvs; }
    const std::vector<Color>& Colors() const { return colors; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }

    // Setting positions recomputes the bounds. Attributes left empty are drawn with defaults:
    // normals (0, 0, -1), towards a camera looking down +Z; uvs (0, 0); colours white.
    void SetPositions(std::vector<glm::vec3> values);
    void SetNormals(std::vector<glm::vec3> values);
    void SetUvs(std::vector<glm::vec2> values);
    void SetColors(std::vector<Color> values);
    void SetIndices(std::vector<std::uint32_t> values);
    void Clear();

    // Smooth normals from the triangles, each weighted by its area.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds; }
    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }

    // Checks attribute counts and index ranges; logs what is wrong and returns false.
    bool Validate() const;

    // Draws the triangles with whatever program is bound, as many instances as asked in one call
    // (the program tells them apart by gl_InstanceID). Needs a current GL context.
    void Draw(int instances = 1);

private:
    void Upload();
    void ReleaseGpu();

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    Bounds bounds;

    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::uint64_t gpuGeneration = 0;
    std::size_t uploadedIndexCount = 0;
    bool dirty = true;
    bool invalid = false;
};

}  // namespace engine
