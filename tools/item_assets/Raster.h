#pragma once

#include <glm/glm.hpp>

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

// A small vector painter for icon-sized pictures: shapes are signed distance functions in pixels (y
// grows downwards, as in the picture file), painted with anti-aliased edges and optional outlines.
namespace raster {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// "#RRGGBB" or "#RRGGBBAA".
Rgba Hex(std::string_view hex);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Lighter(const Rgba& color, float amount);  // towards white, 0..1
Rgba Darker(const Rgba& color, float amount);   // towards black, 0..1
Rgba WithAlpha(const Rgba& color, float alpha);

// Negative inside, positive outside, in pixels.
using Shape = std::function<float(glm::vec2)>;
using Paint = std::function<Rgba(glm::vec2)>;

Shape Circle(glm::vec2 centre, float radius);
Shape Ellipse(glm::vec2 centre, float radiusX, float radiusY);
// A box turned by degrees (clockwise on the picture), corners rounded by cornerRadius.
Shape Box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius = 0, float degrees = 0);
// A line from a to b with round ends.
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
Shape Polygon(std::vector<glm::vec2> points);
// A ring between two radii.
Shape Ring(glm::vec2 centre, float innerRadius, float outerRadius);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape from, Shape cut);
Shape Grow(Shape shape, float pixels);
// The shape turned about pivot by degrees (clockwise on the picture).
Shape Turned(Shape shape, glm::vec2 pivot, float degrees);

Paint Solid(Rgba color);
Paint Linear(glm::vec2 from, Rgba fromColor, glm::vec2 to, Rgba toColor);
// Lit from lightPoint: light there, the base colour at radius and beyond.
Paint Radial(glm::vec2 lightPoint, float radius, Rgba light, Rgba base);

class Canvas {
public:
    explicit Canvas(int size);

    int Size() const { return size; }
    // Paints the shape; with an outline, a band of that width around it in the outline colour first.
    void Fill(const Shape& shape, const Paint& paint, float outline = 0, Rgba outlineColor = {});
    void Fill(const Shape& shape, Rgba color, float outline = 0, Rgba outlineColor = {}) {
        Fill(shape, Solid(color), outline, outlineColor);
    }
    // A thin line without an outline of its own.
    void Line(glm::vec2 a, glm::vec2 b, float width, Rgba color);
    // Copies another canvas in, its top-left corner at (x, y).
    void Paste(const Canvas& other, int x, int y);
    // Writes a PNG; false when it cannot.
    bool Save(const std::filesystem::path& file) const;

private:
    void Composite(int x, int y, const Rgba& color, float coverage);

    int size;
    std::vector<Rgba> pixels;  // straight alpha, row 0 at the top
};

}  // namespace raster
