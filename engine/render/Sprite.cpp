/*
 * Cuts sprites out of textures and converts their pixel rectangles to world sizes and texture
 * coordinates. Create repairs bad input and logs it rather than refusing, so it returns a sprite
 * in each case; LoadSprite is the one that can return null.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Without a texture the rect is kept as given, as there is nothing to clip it to.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                       const glm::vec2& pivot, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = rect;
    if (texture) {
        sprite->name = texture->name;
        auto w = static_cast<float>(texture->Width());
        auto h = static_cast<float>(texture->Height());
        // On a 128 x 64 texture, x from 50 to 150 is cut to 50 to 128. A rect wholly outside
        // collapses to zero width or height.
        Rect clipped = Rect::MinMaxRect(std::clamp(rect.XMin(), 0.0f, w), std::clamp(rect.YMin(), 0.0f, h),
                                        std::clamp(rect.XMax(), 0.0f, w), std::clamp(rect.YMax(), 0.0f, h));
        if (!(clipped == rect)) {
            Log::Error("Sprite of '{}': rect ({}, {}, {}, {}) reaches outside the {}x{} texture; clipped",
                       texture->name, rect.x, rect.y, rect.width, rect.height, texture->Width(),
                       texture->Height());
            sprite->rect = clipped;
        }
    }
    sprite->texture = std::move(texture);
    sprite->pivot = pivot;
    if (pixelsPerUnit <= 0.0f) {
        Log::Error("Sprite '{}': pixels per unit must be positive, not {}; used 100", sprite->name,
                   pixelsPerUnit);
        pixelsPerUnit = 100.0f;
    }
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

// A 64 x 32 rect at 100 pixels per unit is 0.64 x 0.32 units.
glm::vec2 Sprite::WorldSize() const {
    return rect.Size() / pixelsPerUnit;
}

// A rect (32, 0, 32, 64) in a 128 x 64 texture gives (0.25, 0, 0.25, 1). A missing or empty
// texture gives the full 0..1 range, avoiding a division by zero.
Rect Sprite::UvRect() const {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return {0, 0, 1, 1};
    auto w = static_cast<float>(texture->Width());
    auto h = static_cast<float>(texture->Height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& file, float pixelsPerUnit) {
    auto texture = LoadTexture(file);
    if (!texture) return nullptr;
    Rect whole{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

}  // namespace engine
