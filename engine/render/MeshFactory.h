#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

// The built-in shapes, all centred on the origin unless noted:
//   Box      1 x 1 x 1
//   Sphere   diameter 1
//   Cylinder diameter 1, height 2 along Y
//   Cone     base diameter 1 at y = -0.5, apex at y = +0.5
//   Capsule  diameter 1, height 2 along Y (half-spheres included)
//   Plane    10 x 10 in XZ facing +Y, 10 x 10 cells (the usual ground)
//   Quad     1 x 1 in XY facing -Z, towards a camera that looks down +Z
enum class PrimitiveType { Box, Sphere, Cylinder, Cone, Capsule, Plane, Quad };

std::string_view PrimitiveName(PrimitiveType type);
std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);

class MeshFactory {
public:
    // One shared mesh per shape, made on first request; treat it as read-only.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    // Forgets the shared meshes; the next request makes them again (the static resets).
    static void ClearCache();

    // Fresh meshes of any size, for callers that edit them or need other proportions.
    static std::shared_ptr<Mesh> CreateBox(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> CreateCone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                               int rings = 8);
    static std::shared_ptr<Mesh> CreatePlane(const glm::vec2& size = glm::vec2(10.0f), int cells = 10);
    static std::shared_ptr<Mesh> CreateQuad(const glm::vec2& size = glm::vec2(1.0f));
};

}  // namespace engine
