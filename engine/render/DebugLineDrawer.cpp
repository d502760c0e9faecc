/*
 * Collects world-space segments, then paints them as thin quads in screen pixels. Boxes, circles
 * and spheres are broken down into Line calls, so Draw handles nothing but segments. Draw leaves
 * the list as it was, so the same lines can be painted for several cameras.
 */
#include "engine/render/DebugLineDrawer.h"

#include <array>
#include <cmath>

#include "engine/core/Geometry.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayPainter.h"

namespace engine {

void DebugLineDrawer::Line(const glm::vec3& from, const glm::vec3& to, const Color& color) {
    lines.push_back({from, to, color});
}

void DebugLineDrawer::Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents,
                          const Color& color) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 5 is +x, -y, +z.
        const glm::vec3 local((i & 1) ? halfExtents.x : -halfExtents.x,
                              (i & 2) ? halfExtents.y : -halfExtents.y,
                              (i & 4) ? halfExtents.z : -halfExtents.z);
        corners[static_cast<std::size_t>(i)] = center + rotation * local;
    }
    // Corners joined where their indices differ in one bit: the twelve edges.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit))
                Line(corners[static_cast<std::size_t>(i)], corners[static_cast<std::size_t>(i | bit)], color);
}

void DebugLineDrawer::Circle(const glm::vec3& center, const glm::vec3& normal, float radius,
                             const Color& color) {
    constexpr int kSegments = 24;
    // The normal must not be zero, since it has no direction to normalise.
    const glm::vec3 axis = glm::normalize(normal);
    // The cross product with a nearly parallel helper shrinks towards zero, so an axis within
    // about 26 degrees of vertical uses X instead of Y.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper)) * radius;
    // Already radius long, because axis is a unit vector at right angles to u.
    const glm::vec3 v = glm::cross(axis, u);
    glm::vec3 previous = center + u;
    for (int i = 1; i <= kSegments; ++i) {
        // Steps of 15 degrees; the last one reaches the full turn and closes the ring.
        const float angle = static_cast<float>(i) / kSegments * 6.2831853f;
        const glm::vec3 next = center + u * std::cos(angle) + v * std::sin(angle);
        Line(previous, next, color);
        previous = next;
    }
}

void DebugLineDrawer::Sphere(const glm::vec3& center, float radius, const Color& color) {
    Circle(center, {1, 0, 0}, radius, color);
    Circle(center, {0, 1, 0}, radius, color);
    Circle(center, {0, 0, 1}, radius, color);
}

void DebugLineDrawer::Draw(OverlayPainter& painter, const Camera& camera, float widthPixels) const {
    const glm::mat4 viewProjection = camera.ViewProjectionMatrix();
    const Rect area = camera.PixelRect();
    const std::array<glm::vec2, 4> noUv{};
    auto toScreen = [&](const glm::vec4& clip) {
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return glm::vec2(area.x + (ndc.x * 0.5f + 0.5f) * area.width,
                         area.y + (ndc.y * 0.5f + 0.5f) * area.height);
    };
    for (const auto& line : lines) {
        // Left undivided by w, because the cut below must interpolate in clip space before the
        // perspective divide.
        glm::vec4 a = viewProjection * glm::vec4(line.from, 1.0f);
        glm::vec4 b = viewProjection * glm::vec4(line.to, 1.0f);
        // Cut at the near plane (z = -w in clip space): a point behind the eye has no place on screen.
        const float da = a.z + a.w;
        const float db = b.z + b.w;
        if (da < 0.0f && db < 0.0f) continue;
        // With da -1 and db 3 the factor is 0.25, so a moves a quarter of the way to b, where z +
        // w is zero. At most one end is cut, as lines with both behind were skipped.
        if (da < 0.0f) a = a + (b - a) * (da / (da - db));
        if (db < 0.0f) b = b + (a - b) * (db / (db - da));
        // Written as a negated test so that NaN is skipped too, before toScreen divides by w.
        if (!(a.w > 0.0f) || !(b.w > 0.0f)) continue;
        const glm::vec2 from = toScreen(a);
        const glm::vec2 to = toScreen(b);
        const glm::vec2 along = to - from;
        const float length = glm::length(along);
        // A line seen end-on shrinks to a point and has no direction to widen across.
        if (!(length > 0.0f) || !std::isfinite(length)) continue;
        // Half the width goes to each side: a horizontal line at width 2 spreads one pixel up and
        // one down.
        const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (widthPixels * 0.5f);
        painter.DrawQuad({from - side, to - side, to + side, from + side}, noUv, line.color, nullptr);
    }
}

}  // namespace engine
