#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/StaticBatch.h"

namespace engine {

Material& MeshRenderer::DefaultMaterial() {
    static Material material;
    return material;
}

void MeshRenderer::OnDisable() {
    StaticBatches::Remove(*this);
    Drawable::OnDisable();
}

Bounds MeshRenderer::WorldBounds() const {
    const Transform& transform = GetTransform();
    if (!mesh) return Bounds(transform.Position(), glm::vec3(0.0f));
    return TransformBounds(mesh->GetBounds(), transform.LocalToWorldMatrix());
}

void MeshRenderer::CollectDraws(std::vector<DrawCall>& calls) {
    if (!mesh) return;
    // Joins its batch on the first frame it is asked to draw, when the scene has placed it (and set
    // staticBatch, which code may do after enabling it); leaves when no longer static.
    if (staticBatch && !(material && material->transparent)) {
        if (!InStaticBatch()) StaticBatches::Add(*this);
        return;
    }
    if (InStaticBatch()) StaticBatches::Remove(*this);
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
        // Later calls return this same copy.
        ownsMaterial = true;
    }
    return {material};
}

}  // namespace engine
