#pragma once

#include <memory>

#include "engine/core/Geometry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A whole texture, or the uvRect part of it, stretched over the element's rectangle. Unlike Image it
// needs no sprite, so it can show a RenderTexture a camera draws into (a 3D preview inside a panel).
// A plain colour when there is no texture.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;     // a picture, or a RenderTexture
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // 0..1 texture coordinates, origin bottom-left

    void SetTexture(std::shared_ptr<Texture> value) { texture = std::move(value); }

    void Populate(UiDrawList& list) override;
};

}  // namespace engine
