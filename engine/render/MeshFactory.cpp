/*
 * Generates the vertices and triangles of the basic shapes. The Create functions fill a Builder
 * with flat grids, profiles revolved round the Y axis and end discs, then Finish moves the arrays
 * into a new Mesh. Vertex adds a position, normal and uv together, so their counts match as
 * Mesh::Validate demands, and triangles are wound so that cross(b - a, c - a) points the same way
 * as the normals. Primitive keeps one default-sized mesh per type in a static cache and hands out
 * the same pointer until ClearCache.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/MathUtil.h"

namespace engine {

namespace {

// A function-local static is built on the first call, so the map is ready even if another static
// initialiser asks for a primitive.
std::map<PrimitiveType, std::shared_ptr<Mesh>>& Cache() {
    static std::map<PrimitiveType, std::shared_ptr<Mesh>> cache;
    return cache;
}

// The order must match PrimitiveType, since both lookups below cast between the enum value and the
// index in this table. A new shape needs its name at the same place and a larger array size.
constexpr std::array<std::string_view, 7> kNames = {"Box",     "Sphere", "Cylinder", "Cone",
                                                    "Capsule", "Plane",  "Quad"};

struct Builder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // Returns the new vertex's index, for use in Triangle. Vertices are not merged: corners that
    // meet at one place but need different normals or uvs are added separately.
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }

    // Leaves out triangles with two corners in one place (the poles of a sphere or a cone's tip).
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // Compares with a tolerance because the cosine at a quarter turn comes out as a tiny
        // number rather than exactly 0, so the points of a sphere's pole do not quite coincide.
        auto same = [&](std::uint32_t i, std::uint32_t j) {
            return glm::length(positions[i] - positions[j]) < 1e-7f;
        };
        if (same(a, b) || same(b, c) || same(a, c)) return;
        indices.insert(indices.end(), {a, b, c});
    }

    // A flat grid seen from outside with `right` to the right and `up` upwards; both are half the
    // grid's extent. It faces cross(up, right).
    void Grid(const glm::vec3& center, const glm::vec3& right, const glm::vec3& up, int cellsX, int cellsY) {
        // `right` and `up` must be non-zero and not parallel, or there is no direction to
        // normalise.
        glm::vec3 normal = glm::normalize(glm::cross(up, right));
        auto first = static_cast<std::uint32_t>(positions.size());
        for (int j = 0; j <= cellsY; ++j) {
            for (int i = 0; i <= cellsX; ++i) {
                glm::vec2 uv(static_cast<float>(i) / cellsX, static_cast<float>(j) / cellsY);
                // Maps uv from 0..1 to -1..1 along the half extents: uv.x = 0.25 lands at center -
                // 0.5 * right.
                Vertex(center + right * (uv.x * 2.0f - 1.0f) + up * (uv.y * 2.0f - 1.0f), normal, uv);
            }
        }
        // A row holds cellsX + 1 vertices: with 10 cells across, at(2, 1) is first + 13. Adding
        // `first` lets several grids share one builder.
        auto at = [&](int i, int j) { return first + static_cast<std::uint32_t>(j * (cellsX + 1) + i); };
        for (int j = 0; j < cellsY; ++j) {
            for (int i = 0; i < cellsX; ++i) {
                Triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
                Triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            }
        }
    }

    struct ProfilePoint {
        float radius;
        float y;
        glm::vec2 normal;  // (outward, up)
        float v;
    };

    // Sweeps a profile, listed bottom to top, once round the Y axis.
    void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
        auto first = static_cast<std::uint32_t>(positions.size());
        for (const auto& point : profile) {
            // Running up to and including `segments` repeats the first column at the end with u =
            // 1. If the last strip reused the u = 0 column, it would squeeze the whole texture
            // backwards into its width.
            for (int j = 0; j <= segments; ++j) {
                float angle = 2.0f * Pi * static_cast<float>(j) / segments;
                glm::vec3 out(std::cos(angle), 0.0f, std::sin(angle));
                glm::vec3 normal =
                    glm::normalize(out * point.normal.x + glm::vec3(0.0f, point.normal.y, 0.0f));
                Vertex(out * point.radius + glm::vec3(0.0f, point.y, 0.0f), normal,
                       {static_cast<float>(j) / segments, point.v});
            }
        }
        auto at = [&](std::size_t k, int j) {
            return first + static_cast<std::uint32_t>(k * (segments + 1) + static_cast<std::size_t>(j));
        };
        // Joins each profile row to the next one up. Two neighbouring points with the same radius
        // and height make a band without area, which Triangle drops.
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            for (int j = 0; j < segments; ++j) {
                Triangle(at(k, j), at(k + 1, j), at(k, j + 1));
                Triangle(at(k + 1, j), at(k + 1, j + 1), at(k, j + 1));
            }
        }
    }

    // A flat disc at height y facing up (+Y) or down.
    void Cap(float radius, float y, bool facingUp, int segments) {
        glm::vec3 normal(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
        // The disc gets its own rim vertices instead of reusing the wall's, because its normals
        // point straight up or down and the edge has to stay sharp.
        std::uint32_t center = Vertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
        auto first = static_cast<std::uint32_t>(positions.size());
        for (int j = 0; j <= segments; ++j) {
            float angle = 2.0f * Pi * static_cast<float>(j) / segments;
            glm::vec2 d(std::cos(angle), std::sin(angle));
            Vertex({d.x * radius, y, d.y * radius}, normal, {0.5f + d.x * 0.5f, 0.5f + d.y * 0.5f});
        }
        for (int j = 0; j < segments; ++j) {
            // Angles grow from +X towards +Z, so the order centre, next, current gives a cross
            // product along +Y, and the opposite order gives -Y.
            if (facingUp)
                Triangle(center, first + j + 1, first + j);
            else
                Triangle(center, first + j, first + j + 1);
        }
    }

    // Moves the arrays out of the builder, so it must be the last call on it. SetPositions also
    // computes the bounds.
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = std::move(name);
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUvs(std::move(uvs));
        mesh->SetIndices(std::move(indices));
        return mesh;
    }
};

// A quarter circle of profile points from angle `from` to `to` (radians, 0 is the equator).
void Arc(std::vector<Builder::ProfilePoint>& profile, float radius, float centerY, float from, float to,
         int steps, float vFrom, float vTo) {
    // Makes steps + 1 points, both ends included; steps must be at least 1 because of the
    // division.
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float angle = from + (to - from) * t;
        profile.push_back({radius * std::cos(angle),
                           centerY + radius * std::sin(angle),
                           {std::cos(angle), std::sin(angle)},
                           vFrom + (vTo - vFrom) * t});
    }
}

int AtLeast(int value, int minimum) {
    return std::max(value, minimum);
}

}  // namespace

std::string_view PrimitiveName(PrimitiveType type) {
    return kNames[static_cast<std::size_t>(type)];
}

std::optional<PrimitiveType> PrimitiveFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PrimitiveType>(i);
    return std::nullopt;
}

void MeshFactory::ClearCache() {
    // Meshes still held elsewhere live on through their shared pointers, but later requests return
    // a different mesh.
    Cache().clear();
}

std::shared_ptr<Mesh> MeshFactory::Primitive(PrimitiveType type) {
    // operator[] adds an empty slot for a type not seen yet, and `slot` is a reference, so the
    // assignments below fill the cache itself.
    auto& slot = Cache()[type];
    if (slot) return slot;
    switch (type) {
        case PrimitiveType::Box:
            slot = CreateBox();
            break;
        case PrimitiveType::Sphere:
            slot = CreateSphere();
            break;
        case PrimitiveType::Cylinder:
            slot = CreateCylinder();
            break;
        case PrimitiveType::Cone:
            slot = CreateCone();
            break;
        case PrimitiveType::Capsule:
            slot = CreateCapsule();
            break;
        case PrimitiveType::Plane:
            slot = CreatePlane();
            break;
        case PrimitiveType::Quad:
            slot = CreateQuad();
            break;
    }
    return slot;
}

std::shared_ptr<Mesh> MeshFactory::CreateBox(const glm::vec3& size) {
    Builder builder;
    glm::vec3 h = size * 0.5f;
    // Six separate grids give 24 vertices, four per face, so each face keeps a flat normal. The
    // axes are picked so that cross(up, right) points out of the box: for the top, cross(z, x) is
    // +Y.
    glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    builder.Grid(-z, x, y, 1, 1);   // front, facing -Z
    builder.Grid(z, -x, y, 1, 1);   // back
    builder.Grid(x, z, y, 1, 1);    // right
    builder.Grid(-x, -z, y, 1, 1);  // left
    builder.Grid(y, x, z, 1, 1);    // top
    builder.Grid(-y, x, -z, 1, 1);  // bottom
    return builder.Finish("Box");
}

std::shared_ptr<Mesh> MeshFactory::CreateSphere(float radius, int segments, int rings) {
    Builder builder;
    std::vector<Builder::ProfilePoint> profile;
    // Runs from the bottom pole to the top one. A single ring would leave just the two poles and
    // no surface, hence the minimum of 2. The default 16 rings and 24 segments give 17 * 25 = 425
    // vertices.
    Arc(profile, radius, 0.0f, -Pi / 2, Pi / 2, AtLeast(rings, 2), 0.0f, 1.0f);
    builder.Revolve(profile, AtLeast(segments, 3));
    return builder.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshFactory::CreateCylinder(float radius, float height, int segments) {
    Builder builder;
    // Clamped once up front so that the wall and both caps use the same count and their rims meet.
    segments = AtLeast(segments, 3);
    float h = height * 0.5f;
    builder.Revolve({{radius, -h, {1, 0}, 0.0f}, {radius, h, {1, 0}, 1.0f}}, segments);
    builder.Cap(radius, -h, false, segments);
    builder.Cap(radius, h, true, segments);
    return builder.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::CreateCone(float radius, float height, int segments) {
    Builder builder;
    segments = AtLeast(segments, 3);
    float h = height * 0.5f;
    // Perpendicular to the slant line from the base rim up to the tip.
    glm::vec2 slant = glm::normalize(glm::vec2(height, radius));
    // The tip is a row of vertices in one place, each with the normal of its own column, so the
    // shading follows the slope up to the apex. Radius 0.5 and height 1 give a normal of about
    // 0.89 outward and 0.45 up.
    builder.Revolve({{radius, -h, slant, 0.0f}, {0.0f, h, slant, 1.0f}}, segments);
    builder.Cap(radius, -h, false, segments);
    return builder.Finish("Cone");
}

std::shared_ptr<Mesh> MeshFactory::CreateCapsule(float radius, float height, int segments, int rings) {
    Builder builder;
    rings = AtLeast(rings, 1);
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5, so the half-spheres
    // are centred at y = -0.5 and y = 0.5. A height below the diameter gives 0, which leaves a
    // plain sphere of the given radius.
    float middle = std::max(0.0f, height * 0.5f - radius);
    std::vector<Builder::ProfilePoint> profile;
    Arc(profile, radius, -middle, -Pi / 2, 0.0f, rings, 0.0f, 0.5f);
    // The first arc ends on an equator and this one starts on one, so Revolve joins those two rows
    // into the straight wall.
    Arc(profile, radius, middle, 0.0f, Pi / 2, rings, 0.5f, 1.0f);
    builder.Revolve(profile, AtLeast(segments, 3));
    return builder.Finish("Capsule");
}

std::shared_ptr<Mesh> MeshFactory::CreatePlane(const glm::vec2& size, int cells) {
    Builder builder;
    cells = AtLeast(cells, 1);
    // With X as right and Z as up, cross(up, right) is +Y. Sizes are halved because Grid takes
    // half extents; 10 cells give 121 vertices and 200 triangles.
    builder.Grid(glm::vec3(0.0f), {size.x * 0.5f, 0, 0}, {0, 0, size.y * 0.5f}, cells, cells);
    return builder.Finish("Plane");
}

std::shared_ptr<Mesh> MeshFactory::CreateQuad(const glm::vec2& size) {
    Builder builder;
    builder.Grid(glm::vec3(0.0f), {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, 1, 1);
    return builder.Finish("Quad");
}

}  // namespace engine
