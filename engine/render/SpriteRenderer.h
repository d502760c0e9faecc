#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace engine {

// Shows a sprite in the world, in its object's XY plane facing -Z (towards a camera looking down
// +Z), sized by the sprite's pixels per unit. Unlit and alpha-blended unless a material is given;
// a given material's texture is replaced by the sprite's.
class SpriteRenderer : public Drawable {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White;
    bool flipX = false;
    bool flipY = false;
    std::shared_ptr<Material> material;

    Bounds WorldBounds() const override;

protected:
    void CollectDraws(std::vector<DrawCall>& calls) override;

private:
    void Rebuild();

    Mesh quad;
    Material ownMaterial;
    // What the quad was built from, to rebuild only on change.
    const Sprite* builtSprite = nullptr;
    Rect builtRect;
    glm::vec2 builtPivot{0.0f};
    float builtPixelsPerUnit = 0.0f;
    bool builtFlipX = false;
    bool builtFlipY = false;
};

}  // namespace engine
