#pragma once

#include <memory>

#include "render/Drawable.h"
#include "render/Material.h"
#include "render/Mesh.h"

namespace engine {

// Draws a mesh at its object's placement. Without a material it is plain white and lit.
class MeshRenderer : public Drawable {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;

    // The mesh's bounds moved, turned and scaled into the world; a point at the object without a mesh.
    Bounds WorldBounds() const override;

protected:
    void CollectDraws(std::vector<DrawCall>& calls) override;
};

}  // namespace engine
