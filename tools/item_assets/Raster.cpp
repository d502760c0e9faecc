/*
 * Paints small pictures by testing every pixel of a square canvas against a signed distance
 * function. The shape makers return closures that hold copies of their arguments, so shapes can be
 * nested freely and outlive whatever built them. Fill samples a shape and a paint at each pixel
 * centre, turns the distance into coverage and hands both to Composite, which blends over what is
 * already there. Later calls therefore cover earlier ones, and drawing order matters. Save finally
 * converts the float pixels to bytes.
 */
#include "tools/item_assets/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/Texture.h"

namespace raster {

namespace {

// Reads two hex digits as 0..1, so "80" gives 128 / 255, about 0.502. The copy into a string gives
// strtol the terminating null that a string_view lacks.
float Channel(std::string_view hex, std::size_t at) {
    return static_cast<float>(std::strtol(std::string(hex.substr(at, 2)).c_str(), nullptr, 16)) / 255.0f;
}

// With y growing downwards, positive degrees turn clockwise on the picture.
glm::vec2 Rotate(glm::vec2 p, float degrees) {
    float radians = glm::radians(degrees);
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace

// Needs at least six digits after the optional '#'. Alpha is read only when all eight are present;
// otherwise the colour is opaque.
Rgba Hex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    Rgba color{Channel(hex, 0), Channel(hex, 2), Channel(hex, 4), 1.0f};
    if (hex.size() >= 8) color.a = Channel(hex, 6);
    return color;
}

// Clamping t lets the gradients pass any value: points beyond their ends simply keep the end
// colour.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Lighter(const Rgba& color, float amount) {
    // The white takes the colour's own alpha, so only the brightness moves: a red of 0.4 lightened
    // by 0.5 becomes 0.7.
    return Mix(color, {1, 1, 1, color.a}, amount);
}
Rgba Darker(const Rgba& color, float amount) {
    return Mix(color, {0, 0, 0, color.a}, amount);
}
Rgba WithAlpha(const Rgba& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

Shape Circle(glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Shape Ellipse(glm::vec2 centre, float radiusX, float radiusY) {
    // Close to the true distance near the edge, which is all the edge blending needs.
    return [=](glm::vec2 p) {
        glm::vec2 q = (p - centre) / glm::vec2(radiusX, radiusY);
        float k = glm::length(q);
        // At the centre the gradient is zero and the division below would give NaN, so the depth
        // is returned directly.
        if (k < 1e-4f) return -std::min(radiusX, radiusY);
        glm::vec2 gradient = q / glm::vec2(radiusX, radiusY);
        // With radii 40 and 20, a point 44 to the right of the centre has k = 1.1 and gradient
        // 0.0275, giving 0.1 * 1.1 / 0.0275 = 4 pixels outside.
        return (k - 1.0f) * k / glm::length(gradient);
    };
}

Shape Box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius, float degrees) {
    return [=](glm::vec2 p) {
        // The point is turned back instead of the box forward, then folded into one quadrant. Half
        // size (20, 10) with corner 4 and an offset of (23, 0) gives q = (7, -6), hence 7 - 4 = 3
        // pixels outside.
        glm::vec2 q = glm::abs(Rotate(p - centre, -degrees)) - halfSize + glm::vec2(cornerRadius);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
    };
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    return [=](glm::vec2 p) {
        glm::vec2 pa = p - a, ba = b - a;
        // h is the nearest position along the segment, 0 at a and 1 at b. The floor on the divisor
        // makes a capsule with equal ends a plain circle.
        float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - radius;
    };
}

// Needs at least one point, and neighbouring points must differ because each edge is divided by
// its squared length. The last point joins back to the first, and either winding works.
Shape Polygon(std::vector<glm::vec2> points) {
    return [points = std::move(points)](glm::vec2 p) {
        float distance = glm::dot(p - points[0], p - points[0]);
        float sign = 1.0f;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i) {
            glm::vec2 e = points[j] - points[i];
            glm::vec2 w = p - points[i];
            glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            // Distances stay squared through the loop, so one square root at the end is enough.
            distance = std::min(distance, glm::dot(b, b));
            bool c1 = p.y >= points[i].y, c2 = p.y<points[j].y, c3 = e.x * w.y> e.y * w.x;
            // Each edge crossed by a horizontal ray from p flips the sign; an odd number of
            // crossings means inside. Testing one end with >= and the other with < keeps a shared
            // corner from counting twice.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(distance);
    };
}

Shape Ring(glm::vec2 centre, float innerRadius, float outerRadius) {
    float middle = (innerRadius + outerRadius) * 0.5f, half = (outerRadius - innerRadius) * 0.5f;
    return [=](glm::vec2 p) { return std::abs(glm::length(p - centre) - middle) - half; };
}

Shape Union(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}
Shape Intersect(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}
Shape Subtract(Shape from, Shape cut) {
    // Negating cut swaps its inside and outside, so a point must be in from and out of cut.
    return [=](glm::vec2 p) { return std::max(from(p), -cut(p)); };
}
Shape Turned(Shape shape, glm::vec2 pivot, float degrees) {
    return [=](glm::vec2 p) { return shape(pivot + Rotate(p - pivot, -degrees)); };
}

Shape Grow(Shape shape, float pixels) {
    // Lowering every distance moves the edge outwards; negative pixels shrink the shape.
    return [=](glm::vec2 p) { return shape(p) - pixels; };
}

Paint Solid(Rgba color) {
    return [=](glm::vec2) { return color; };
}

Paint Linear(glm::vec2 from, Rgba fromColor, glm::vec2 to, Rgba toColor) {
    glm::vec2 axis = to - from;
    float length2 = std::max(glm::dot(axis, axis), 1e-6f);
    // The dot product projects p on the axis, so colour changes only along it. The floor on
    // length2 avoids dividing by zero when both ends coincide.
    return [=](glm::vec2 p) { return Mix(fromColor, toColor, glm::dot(p - from, axis) / length2); };
}

Paint Radial(glm::vec2 lightPoint, float radius, Rgba light, Rgba base) {
    return [=](glm::vec2 p) { return Mix(light, base, glm::length(p - lightPoint) / radius); };
}

Canvas::Canvas(int size) : size(size), pixels(static_cast<std::size_t>(size) * size, Rgba{0, 0, 0, 0}) {}

void Canvas::Composite(int x, int y, const Rgba& color, float coverage) {
    float alpha = color.a * coverage;
    // Besides saving work, this keeps outAlpha above zero for the division in blend.
    if (alpha <= 0.0f) return;
    Rgba& under = pixels[static_cast<std::size_t>(y) * size + x];
    float outAlpha = alpha + under.a * (1.0f - alpha);
    auto blend = [&](float top, float bottom) {
        // Colours are stored unmultiplied, so each is weighted by its alpha and divided back.
        // Half-opaque red over an empty pixel stays pure red with alpha 0.5.
        return (top * alpha + bottom * under.a * (1.0f - alpha)) / outAlpha;
    };
    under = {blend(color.r, under.r), blend(color.g, under.g), blend(color.b, under.b), outAlpha};
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float outline, Rgba outlineColor) {
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float distance = shape(p);
            if (outline > 0.0f)
                Composite(x, y, outlineColor, std::clamp(0.5f - (distance - outline), 0.0f, 1.0f));
            // Coverage is 0.5 on the edge, full half a pixel inside and none half a pixel outside.
            // The outline was laid under the whole shape, not just the band, so translucent paint
            // shows it through.
            Composite(x, y, paint(p), std::clamp(0.5f - distance, 0.0f, 1.0f));
        }
    }
}

void Canvas::Line(glm::vec2 a, glm::vec2 b, float width, Rgba color) {
    Fill(Capsule(a, b, width * 0.5f), color);
}

void Canvas::Paste(const Canvas& other, int x, int y) {
    for (int row = 0; row < other.size; ++row)
        for (int column = 0; column < other.size; ++column) {
            int tx = x + column, ty = y + row;
            if (tx < 0 || ty < 0 || tx >= size || ty >= size) continue;
            // Replaces the pixel rather than blending, so transparent source pixels erase what was
            // there.
            pixels[static_cast<std::size_t>(ty) * size + tx] =
                other.pixels[static_cast<std::size_t>(row) * other.size + column];
        }
}

bool Canvas::Save(const std::filesystem::path& file) const {
    std::vector<engine::Color32> out(pixels.size());
    auto byte = [](float value) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    // The texture keeps its bottom row first; the painter's row 0 is the top.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgba& c = pixels[static_cast<std::size_t>(y) * size + x];
            out[static_cast<std::size_t>(size - 1 - y) * size + x] = {byte(c.r), byte(c.g), byte(c.b),
                                                                      byte(c.a)};
        }
    engine::Texture texture(size, size, std::move(out));
    texture.name = file.stem().string();
    return engine::SaveTexturePng(texture, file);
}

}  // namespace raster
