#include "engine/render/BlobShadow.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQuality.h"

namespace engine {

namespace {
BlobShadow::GroundProbe& Probe() {
    static BlobShadow::GroundProbe probe;
    return probe;
}

// A unit square on the ground, facing up, its uvs over the soft dot.
Mesh& Disc() {
    static Mesh disc;
    if (disc.VertexCount() == 0) {
        disc.name = "BlobShadow";
        disc.SetPositions({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}});
        disc.SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
        disc.SetUvs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        disc.SetIndices({0, 2, 1, 0, 3, 2});
    }
    return disc;
}

// World units the disc lies over the ground, so the ground's own depth does not cut through it.
constexpr float Lift = 0.03f;
// Where the probe starts above the object's origin, so an origin at the foot still finds the ground.
constexpr float ProbeStart = 0.5f;  // world units
}  // namespace

void BlobShadow::SetGroundProbe(GroundProbe probe) {
    Probe() = std::move(probe);
}

BlobShadow::Placement BlobShadow::Place() const {
    Placement placement;
    const glm::vec3 origin = GetTransform().Position();
    placement.point = origin;
    if (Probe())
        if (auto ground = Probe()(origin + glm::vec3(0.0f, ProbeStart, 0.0f), groundLayers))
            placement.point = *ground;
    const float height = std::max(0.0f, origin.y - placement.point.y);
    const float fade = fadeHeight > 0.0f ? std::clamp(1.0f - height / fadeHeight, 0.0f, 1.0f) : 1.0f;
    placement.strength = std::clamp(strength, 0.0f, 1.0f) * fade;
    placement.scale = 1.0f + 0.5f * (1.0f - fade);
    return placement;
}

Bounds BlobShadow::WorldBounds() const {
    Placement placement = Place();
    const float side = 2.0f * radius * placement.scale;
    return Bounds(placement.point + glm::vec3(0.0f, Lift, 0.0f), glm::vec3(side, 0.0f, side));
}

void BlobShadow::CollectDraws(std::vector<DrawCall>& calls) {
    if (!RenderQuality::Profile().blobShadows || radius <= 0.0f) return;
    Placement placement = Place();
    if (placement.strength <= 0.0f) return;
    if (!material) {
        material = Material::Create(Color(0.0f, 0.0f, 0.0f, 1.0f), ShaderKind::Unlit);
        material->mainTexture = BuiltinShaders::SoftDot();
        material->transparent = true;
        material->doubleSided = true;
    }
    material->color.a = placement.strength;
    const float side = 2.0f * radius * placement.scale;
    DrawCall call;
    call.mesh = &Disc();
    call.material = material.get();
    call.model = glm::scale(glm::translate(glm::mat4(1.0f), placement.point + glm::vec3(0.0f, Lift, 0.0f)),
                            glm::vec3(side, 1.0f, side));
    call.worldBounds = TransformBounds(Disc().GetBounds(), call.model);
    // Under every other see-through thing: the ground's marks first.
    call.sortingOrder = sortingOrder - 1000;
    call.receiveShadows = false;
    calls.push_back(call);
}

}  // namespace engine
