#pragma once

#include <memory>

#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh at its object's placement. Without a material it is plain white and lit.
class MeshRenderer : public Drawable {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    // Shadows of the directional light: this mesh throws one, and shows those falling on it.
    bool castShadows = true;
    bool receiveShadows = true;
    // Scenery that never moves once the scene is built: drawn merged with every other static renderer
    // of its material and layer (see StaticBatches), its placement read once. A transparent material
    // is drawn on its own, so it still sorts by distance.
    bool staticBatch = false;

    // The mesh's bounds moved, turned and scaled into the world; a point at the object without a mesh.
    Bounds WorldBounds() const override;
    bool CastsShadows() const override { return castShadows; }

    // The material as shared with every renderer that names it.
    std::vector<std::shared_ptr<Material>> SharedMaterials() const override;
    // This renderer's own copy of its material, made on first use, so changes stay on this object.
    std::vector<std::shared_ptr<Material>> Materials() override;

    // What renderers without a material draw with.
    static Material& DefaultMaterial();
    // True while a static batch draws it in its stead.
    bool InStaticBatch() const { return batchSlot >= 0; }

protected:
    bool ownsMaterial = false;
    void CollectDraws(std::vector<DrawCall>& calls) override;
    void OnDisable() override;

private:
    friend class StaticBatches;
    int batchSlot = -1;  // place among StaticBatches' members; -1 when not one
};

}  // namespace engine
