#pragma once

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture cut from a texture: the pixel rectangle it covers, the point it is placed by and how
// many of its pixels make one world unit.
class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                    // pixels in the texture, origin bottom-left
    glm::vec2 pivot{0.5f, 0.5f};  // 0..1 across the rect; (0.5, 0.5) is the centre
    float pixelsPerUnit = 100.0f;

    // A rect reaching outside the texture is clipped to it (logged).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          const glm::vec2& pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);

    // Size in world units.
    glm::vec2 WorldSize() const;
    // The rect as 0..1 texture coordinates.
    Rect UvRect() const;
};

// The whole PNG as one sprite, pivot in the centre; null (logged) when the picture cannot be loaded.
std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& file, float pixelsPerUnit = 100.0f);

}  // namespace engine
