/*
 * Turns an element's rectangle and sprite into quads or triangles on the draw list. Populate
 * settles the area, colour and texture rectangle, then picks a plain quad, the nine-piece path or
 * the fill path by imageType. Nothing is kept between calls, so a changed field shows the next
 * time Populate runs. The UV lookup divides by the area's size and relies on Populate having
 * turned empty rectangles away.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
constexpr float Pi = 3.14159265358979f;

// The point's place in the area, carried over to the same place in the texture rectangle.
glm::vec2 UvAt(const glm::vec2& point, const Rect& area, const Rect& uv) {
    glm::vec2 t = (point - area.Min()) / area.Size();
    return uv.Min() + t * uv.Size();
}

// Takes the full width first and falls back to the full height when that is too tall. Aspect 1 in
// a 200 x 100 area gives 200 x 200, too tall, so it becomes 100 x 100 with 50 units free on either
// side.
Rect FitAspect(const Rect& area, float aspect) {
    if (aspect <= 0.0f) return area;
    float width = area.width;
    float height = area.width / aspect;
    if (height > area.height) {
        height = area.height;
        width = area.height * aspect;
    }
    glm::vec2 centre = area.Center();
    return {centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
}
}  // namespace

void Image::SetFillAmount(float value) {
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void Image::Populate(UiDrawList& list) {
    Rect area = GetRectTransform().Rect();
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    Color drawn = DrawColor(list.GroupAlpha());
    if (drawn.a <= 0.0f) return;
    Rect uv = sprite ? sprite->UvRect() : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture> texture = sprite ? sprite->texture : nullptr;
    // Sliced keeps the whole rectangle, and the height test keeps the division below from dividing
    // by zero.
    if (sprite && preserveAspect && imageType != ImageType::Sliced && sprite->rect.height > 0.0f)
        area = FitAspect(area, sprite->rect.width / sprite->rect.height);

    switch (imageType) {
        case ImageType::Simple:
            list.AddRect(area, uv, drawn, texture);
            break;
        case ImageType::Sliced:
            PopulateSliced(list, area, drawn);
            break;
        case ImageType::Filled:
            PopulateFilled(list, area, uv, drawn);
            break;
    }
}

void Image::PopulateFilled(UiDrawList& list, const Rect& area, const Rect& uv, const Color& drawn) {
    const std::shared_ptr<Texture> texture = sprite ? sprite->texture : nullptr;
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;

    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        bool horizontal = fillMethod == FillMethod::Horizontal;
        // An origin that doesn't belong to the axis counts as the near side: Left for a horizontal
        // fill, Bottom for a vertical one.
        bool fromFar = horizontal ? fillOrigin == FillOrigin::Right : fillOrigin == FillOrigin::Top;
        Rect shown = area;
        Rect shownUv = uv;
        // Rectangle and texture rectangle are cut by the same fraction, so the sprite is uncovered
        // rather than squeezed. At 0.25 from the Right, a 200 wide area shows its last 50 units
        // with the last quarter of the texture.
        if (horizontal) {
            shown.width = area.width * amount;
            shownUv.width = uv.width * amount;
            if (fromFar) {
                shown.x = area.XMax() - shown.width;
                shownUv.x = uv.XMax() - shownUv.width;
            }
        } else {
            shown.height = area.height * amount;
            shownUv.height = uv.height * amount;
            if (fromFar) {
                shown.y = area.YMax() - shown.height;
                shownUv.y = uv.YMax() - shownUv.height;
            }
        }
        list.AddRect(shown, shownUv, drawn, texture);
        return;
    }

    // Radial: a fan from the centre, swept from the middle of the origin edge around the border. Angles
    // are taken in the rectangle squared up to -1..1, so an eighth of a fill always reaches a corner.
    glm::vec2 centre = area.Center();
    glm::vec2 half = area.Size() * 0.5f;
    float start = fillOrigin == FillOrigin::Right  ? 0.0f
                  : fillOrigin == FillOrigin::Top  ? Pi * 0.5f
                  : fillOrigin == FillOrigin::Left ? Pi
                                                   : -Pi * 0.5f;
    float turn = fillClockwise ? -1.0f : 1.0f;
    float sweep = amount * 2.0f * Pi;
    // Dividing by the larger component pushes the unit direction out to the -1..1 square, and half
    // scales that to the real rectangle: 45 degrees gives (1, 1), the top right corner.
    auto onBorder = [&](float angle) {
        glm::vec2 direction(std::cos(angle), std::sin(angle));
        return centre + half * direction / std::max(std::fabs(direction.x), std::fabs(direction.y));
    };

    // The corners passed on the way, in sweep order: each piece of border between two stops lies on one edge.
    std::vector<std::pair<float, glm::vec2>> stops;
    for (glm::vec2 sign : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
        // How far the sweep turns before it meets this corner, brought into 0..2 Pi. From Top
        // clockwise the top right corner lies at 45 degrees and the bottom right at 135, so a
        // quarter fill (90 degrees) passes only the first.
        float along = std::fmod(turn * (std::atan2(sign.y, sign.x) - start), 2.0f * Pi);
        if (along < 0.0f) along += 2.0f * Pi;
        // Corners exactly at the start or the end are left out, because the border's first and
        // last points already stand there.
        if (along > 0.0f && along < sweep) stops.emplace_back(along, centre + half * sign);
    }
    std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<glm::vec2> border;
    border.push_back(onBorder(start));
    for (const auto& stop : stops) border.push_back(stop.second);
    border.push_back(onBorder(start + turn * sweep));

    glm::vec2 centreUv = UvAt(centre, area, uv);
    for (std::size_t i = 0; i + 1 < border.size(); ++i)
        list.AddTriangle({centre, border[i], border[i + 1]},
                         {centreUv, UvAt(border[i], area, uv), UvAt(border[i + 1], area, uv)}, drawn,
                         texture);
}

void Image::PopulateSliced(UiDrawList& list, const Rect& area, const Color& drawn) {
    // Negative borders count as none.
    glm::vec4 border = glm::max(sliceBorder, glm::vec4(0.0f));
    if (!sprite || !sprite->texture || border == glm::vec4(0.0f)) {
        list.AddRect(area, sprite ? sprite->UvRect() : Rect{0.0f, 0.0f, 1.0f, 1.0f}, drawn,
                     sprite ? sprite->texture : nullptr);
        return;
    }
    // A rectangle narrower than its two borders shrinks them alike rather than folding them over.
    float horizontal = border.x + border.z;
    float vertical = border.y + border.w;
    // Borders of 30 and 30 in a 40 wide area shrink by 40/60 to 20 each, leaving an empty middle
    // column.
    float shrinkX = horizontal > area.width ? area.width / horizontal : 1.0f;
    float shrinkY = vertical > area.height ? area.height / vertical : 1.0f;

    Rect uv = sprite->UvRect();
    float texelX = 1.0f / static_cast<float>(std::max(1, sprite->texture->Width()));
    float texelY = 1.0f / static_cast<float>(std::max(1, sprite->texture->Height()));
    float xs[4] = {area.XMin(), area.XMin() + border.x * shrinkX, area.XMax() - border.z * shrinkX,
                   area.XMax()};
    float ys[4] = {area.YMin(), area.YMin() + border.y * shrinkY, area.YMax() - border.w * shrinkY,
                   area.YMax()};
    // The texture side keeps the full border widths even when the drawn borders shrink, so corners
    // are scaled down, not cropped.
    float us[4] = {uv.XMin(), uv.XMin() + border.x * texelX, uv.XMax() - border.z * texelX, uv.XMax()};
    float vs[4] = {uv.YMin(), uv.YMin() + border.y * texelY, uv.YMax() - border.w * texelY, uv.YMax()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Rect piece = Rect::MinMaxRect(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            if (piece.width <= 0.0f || piece.height <= 0.0f) continue;
            list.AddRect(piece, Rect::MinMaxRect(us[column], vs[row], us[column + 1], vs[row + 1]), drawn,
                         sprite->texture);
        }
    }
}

}  // namespace engine
