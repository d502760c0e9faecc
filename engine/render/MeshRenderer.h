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

    // The mesh's bounds moved, turned and scaled into the world; a point at the object without a mesh.
    Bounds WorldBounds() const override;
    bool CastsShadows() const override { return castShadows; }

    // The material as shared with every renderer that names it.
    std::vector<std::shared_ptr<Material>> SharedMaterials() const override;
    // This renderer's own copy of its material, made on first use, so changes stay on this object.
    std::vector<std::shared_ptr<Material>> Materials() override;

protected:
    bool ownsMaterial = false;
    void CollectDraws(std::vector<DrawCall>& calls) override;
};

}  // namespace engine
