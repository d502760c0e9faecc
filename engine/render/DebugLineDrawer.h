#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Camera;
class OverlayPainter;

// World-space lines for developer views, drawn over the finished frame (they show through whatever
// hides them, which is the point: seeing what the physics sees).
class DebugLineDrawer {
public:
    void Line(const glm::vec3& from, const glm::vec3& to, const Color& color);
    // An oriented box by its centre, turn and half sizes along its own axes.
    void Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents,
             const Color& color);
    // Three great circles.
    void Sphere(const glm::vec3& center, float radius, const Color& color);
    void Circle(const glm::vec3& center, const glm::vec3& normal, float radius, const Color& color);
    void Clear() { lines.clear(); }
    std::size_t LineCount() const { return lines.size(); }

    // Draws every line as seen by the camera into its part of the frame, widthPixels wide; the parts
    // behind the camera are cut away.
    void Draw(OverlayPainter& painter, const Camera& camera, float widthPixels = 1.5f) const;

private:
    struct Segment {
        glm::vec3 from;
        glm::vec3 to;
        Color color;
    };
    std::vector<Segment> lines;
};

}  // namespace engine
