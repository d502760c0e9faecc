/*
 * Draws a sprite as a four-cornered quad in its object's local XY plane. CollectDraws refreshes
 * the quad when the sprite's shape or flips have changed, picks the material and hands over one
 * draw call.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

// Needs a sprite, since it is dereferenced below. The fields are compared as well as the pointer,
// because a sprite can be edited in place.
void SpriteRenderer::Rebuild() {
    if (builtSprite == sprite.get() && sprite && builtRect == sprite->rect && builtPivot == sprite->pivot &&
        builtPixelsPerUnit == sprite->pixelsPerUnit && builtFlipX == flipX && builtFlipY == flipY)
        return;
    builtSprite = sprite.get();
    builtRect = sprite->rect;
    builtPivot = sprite->pivot;
    builtPixelsPerUnit = sprite->pixelsPerUnit;
    builtFlipX = flipX;
    builtFlipY = flipY;

    glm::vec2 size = sprite->WorldSize();
    // The pivot lands on the local origin: size (2, 1) with pivot (0.5, 0) spans (-1, 0) to (1,
    // 1).
    glm::vec2 min = -sprite->pivot * size;
    glm::vec2 max = min + size;
    Rect uv = sprite->UvRect();
    // Flipping swaps texture edges, not corners, so winding and bounds stay the same.
    float u0 = flipX ? uv.XMax() : uv.XMin(), u1 = flipX ? uv.XMin() : uv.XMax();
    float v0 = flipY ? uv.YMax() : uv.YMin(), v1 = flipY ? uv.YMin() : uv.YMax();
    quad.name = "Sprite " + sprite->name;
    quad.SetPositions({{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}});
    quad.SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    quad.SetUvs({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    // Facing -Z: see the winding rule on Mesh.
    quad.SetIndices({0, 2, 1, 0, 3, 2});
}

// Worked out from the sprite rather than the quad, so it holds before the first Rebuild too.
Bounds SpriteRenderer::WorldBounds() const {
    const Transform& transform = GetTransform();
    if (!sprite) return Bounds(transform.Position(), glm::vec3(0.0f));
    glm::vec2 size = sprite->WorldSize();
    glm::vec2 min = -sprite->pivot * size;
    Bounds local(glm::vec3(min + size * 0.5f, 0.0f), glm::vec3(size, 0.0f));
    return TransformBounds(local, transform.LocalToWorldMatrix());
}

void SpriteRenderer::CollectDraws(std::vector<DrawCall>& calls) {
    if (!sprite || !sprite->texture) return;
    Rebuild();
    Material& used = material ? *material : ownMaterial;
    // Refilled on each call, so a changed color shows at once; with a given material, color goes
    // unused.
    if (!material) {
        ownMaterial.shader = ShaderKind::Unlit;
        ownMaterial.transparent = true;
        ownMaterial.doubleSided = true;
        ownMaterial.color = color;
    }
    used.mainTexture = sprite->texture;
    // The call points at this component's quad and material, so it must not outlive them.
    calls.push_back({&quad, &used, GetTransform().LocalToWorldMatrix(), WorldBounds(), sortingOrder});
}

}  // namespace engine
