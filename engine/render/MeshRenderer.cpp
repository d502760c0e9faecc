#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
Material& DefaultMaterial() {
    static Material material;
    return material;
}
}  // namespace

Bounds MeshRenderer::WorldBounds() const {
    const Transform& transform = GetTransform();
    if (!mesh) return Bounds(transform.Position(), glm::vec3(0.0f));
    return TransformBounds(mesh->GetBounds(), transform.LocalToWorldMatrix());
}

void MeshRenderer::CollectDraws(std::vector<DrawCall>& calls) {
    if (!mesh) return;
    calls.push_back({mesh.get(), material ? material.get() : &DefaultMaterial(),
                     GetTransform().LocalToWorldMatrix(), WorldBounds(), sortingOrder, castShadows,
                     receiveShadows});
}

}  // namespace engine

namespace engine {

std::vector<std::shared_ptr<Material>> MeshRenderer::SharedMaterials() const {
    if (!material) return {};
    return {material};
}

std::vector<std::shared_ptr<Material>> MeshRenderer::Materials() {
    if (!material) return {};
    if (!ownsMaterial) {
        material = std::make_shared<Material>(*material);
        ownsMaterial = true;
    }
    return {material};
}

}  // namespace engine
