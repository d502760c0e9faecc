/*
 * Keeps a triangle mesh in separate CPU arrays and packs them into one interleaved vertex buffer
 * when it is drawn. The setters only store data and raise the dirty flag; Draw sees the flag, or a
 * GL context that does not own the buffers, and calls Upload, which runs Validate before touching
 * the GPU. Attributes can therefore be set in any order, and their counts need to agree only by
 * the time of the draw. Bounds follow the positions at once, while normals are recomputed only on
 * request.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/GL.h"
#include "engine/render/GpuCounters.h"

namespace engine {

namespace {
// position 3, normal 3, uv 2, colour 4
constexpr int kFloatsPerVertex = 12;
}  // namespace

Mesh::~Mesh() {
    ReleaseGpu();
}

// Deletes the names only if the current context owns them: in another context the same numbers may
// belong to other objects. Zeroing the fields puts the mesh back in the state of a new one.
void Mesh::ReleaseGpu() {
    if (GraphicsContext::Owns(gpuGeneration)) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
    vertexArray = vertexBuffer = indexBuffer = 0;
    gpuGeneration = 0;
}

void Mesh::SetPositions(std::vector<glm::vec3> values) {
    positions = std::move(values);
    RecalculateBounds();
    dirty = true;
}

void Mesh::SetNormals(std::vector<glm::vec3> values) {
    normals = std::move(values);
    dirty = true;
}

void Mesh::SetUvs(std::vector<glm::vec2> values) {
    uvs = std::move(values);
    dirty = true;
}

void Mesh::SetColors(std::vector<Color> values) {
    colors = std::move(values);
    dirty = true;
}

void Mesh::SetIndices(std::vector<std::uint32_t> values) {
    indices = std::move(values);
    dirty = true;
}

// Leaves the GPU buffers alone; the next Draw uploads zero indices, so uploadedIndexCount becomes
// 0 and nothing is issued.
void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    bounds = Bounds();
    dirty = true;
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = Bounds();
        return;
    }
    // Starting from a real point instead of zero keeps the origin out of the box: points at x = 3
    // and x = 5 give 3 to 5, not 0 to 5.
    glm::vec3 min = positions.front();
    glm::vec3 max = positions.front();
    for (const auto& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bounds = Bounds::FromMinMax(min, max);
}

// Adds each triangle's face normal to its three corners, then normalises the sums. Triangles blend
// only where they share an index; two vertices at one position keep separate normals.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sums(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Nothing has validated the indices at this point, so bad ones are skipped to keep the
        // lookups below inside the array.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Unnormalised: its length is twice the area, so bigger faces weigh more.
        glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (auto& n : sums) {
        float length = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, has a sum near zero that
        // cannot be normalised, so it gets +Y.
        n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    normals = std::move(sums);
    dirty = true;
}

bool Mesh::Validate() const {
    bool ok = true;
    auto check = [&](std::size_t count, const char* what) {
        // Zero passes because Upload fills in a default; otherwise 4 positions need exactly 4
        // entries. Checking carries on after a failure, so one pass logs each kind of problem,
        // though only the first bad index.
        if (count != 0 && count != positions.size()) {
            Log::Error("Mesh '{}': {} {} for {} positions; expected one per position", name, count, what,
                       positions.size());
            ok = false;
        }
    };
    check(normals.size(), "normals");
    check(uvs.size(), "uvs");
    check(colors.size(), "colours");
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '{}': {} indices is not a whole number of triangles", name, indices.size());
        ok = false;
    }
    auto outOfRange = std::find_if(indices.begin(), indices.end(),
                                   [&](std::uint32_t index) { return index >= positions.size(); });
    if (outOfRange != indices.end()) {
        Log::Error("Mesh '{}': index {} at {} is past the {} positions", name, *outOfRange,
                   outOfRange - indices.begin(), positions.size());
        ok = false;
    }
    return ok;
}

void Mesh::Upload() {
    // Draw skips a mesh marked invalid, so a wrong index never reaches the GPU. An edit sets dirty
    // again and gets it rechecked.
    invalid = !Validate();
    if (invalid) return;
    std::vector<float> interleaved(positions.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Vertex i starts at float 12 * i, so vertex 2 fills floats 24 to 35.
        float* v = &interleaved[i * kFloatsPerVertex];
        glm::vec3 n = normals.empty() ? glm::vec3(0.0f, 0.0f, -1.0f) : normals[i];
        glm::vec2 uv = uvs.empty() ? glm::vec2(0.0f) : uvs[i];
        Color c = colors.empty() ? Color::White : colors[i];
        const float values[kFloatsPerVertex] = {
            positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::copy(std::begin(values), std::end(values), v);
    }
    if (!GraphicsContext::Owns(gpuGeneration)) {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        gpuGeneration = GraphicsContext::Generation();
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        const int sizes[] = {3, 3, 2, 4};
        std::size_t offset = 0;
        // The offsets run 0, 3, 6, 8 floats, which is 0, 12, 24, 32 bytes in a 48-byte stride. The
        // vertex array remembers this layout, so it is set only when the objects are created.
        for (GLuint attribute = 0; attribute < 4; ++attribute) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += sizes[attribute];
        }
    } else {
        // The index buffer needs no bind here because that binding is part of the vertex array;
        // the GL_ARRAY_BUFFER binding is not, so it is set again for glBufferData.
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    }
    GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
    uploadedIndexCount = indices.size();
}

void Mesh::Draw(int instances) {
    if (dirty || !GraphicsContext::Owns(gpuGeneration)) {
        Upload();
        dirty = false;
    }
    if (invalid || uploadedIndexCount == 0 || instances <= 0) return;
    glBindVertexArray(vertexArray);
    if (instances == 1)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uploadedIndexCount), GL_UNSIGNED_INT, nullptr);
    else
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(uploadedIndexCount), GL_UNSIGNED_INT,
                                nullptr, instances);
    GpuCounters& issued = IssuedToGpu();
    ++issued.drawCalls;
    // 36 indices drawn as 10 instances count as 36 / 3 * 10 = 120 triangles.
    issued.triangles += uploadedIndexCount / 3 * static_cast<std::uint64_t>(instances);
}

}  // namespace engine
