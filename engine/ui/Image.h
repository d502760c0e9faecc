#pragma once

#include <glm/glm.hpp>

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // corners kept at their size, edges and middle stretched (see sliceBorder)
    Filled,  // only fillAmount of the rectangle is shown, the way fillMethod says
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: the four edges.
enum class FillOrigin { Left, Right, Bottom, Top };

// A sprite, or a plain colour when there is none, filling the element's rectangle.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    // Named so in data too: "type" there names the component class.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  // Radial360 only
    float fillAmount = 1.0f;    // 0..1
    // Keeps the sprite's width to height, centred in the rectangle (Simple and Filled).
    bool preserveAspect = false;
    // Sliced: the border widths left, bottom, right, top in sprite pixels, drawn at one canvas unit
    // per pixel.
    glm::vec4 sliceBorder{0.0f};

    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    void SetFillAmount(float value);

    void Populate(UiDrawList& list) override;

private:
    void PopulateFilled(UiDrawList& list, const Rect& area, const Rect& uv, const Color& drawn);
    void PopulateSliced(UiDrawList& list, const Rect& area, const Color& drawn);
};

}  // namespace engine
