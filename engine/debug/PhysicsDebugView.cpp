/*
 * Draws collider outlines, navigation polygons and a line of GPU counters over the scene, from a
 * callback in the renderer's overlay pass. Each pass first takes the counters' change since the
 * pass before; if the view is shown, it then gathers the lines afresh, draws them through the main
 * camera and adds the text. The callback captures this, so the destructor removes it, and the
 * renderer has to outlive the view.
 */
#include "engine/debug/PhysicsDebugView.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A mesh with more triangles than this is shown by its bounds: its every edge would hide the scene.
constexpr std::size_t kMeshEdgeLimit = 3000;

// The order of the tests decides which colour wins: a trigger on a body still shows as a trigger,
// and a kinematic body keeps its colour whether it sleeps or not.
Color ColourOf(const Collider& collider) {
    if (collider.isTrigger) return PhysicsDebugView::kTrigger;
    const Rigidbody* body = collider.AttachedRigidbody();
    if (!body) return PhysicsDebugView::kStatic;
    if (body->isKinematic) return PhysicsDebugView::kKinematic;
    return body->IsSleeping() ? PhysicsDebugView::kAsleep : PhysicsDebugView::kAwake;
}

// Tries each known shape in turn. A mesh collider with no mesh or too many triangles, like a
// collider of another kind, falls through to the box of its bounds at the end.
void Outline(DebugLineDrawer& drawer, const Collider& collider, const Color& color) {
    const Collider::Placement placement = collider.CurrentPlacement();
    // Sizes use the scale without its sign, so a mirrored object gets no negative extents; centres
    // use the signed scale, so their offset is mirrored too.
    const glm::vec3 scale = glm::abs(placement.scale);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        drawer.Box(placement.ToWorld(placement.scale * box->center.Get()), placement.rotation,
                   glm::abs(box->size.Get() * scale) * 0.5f, color);
        return;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // The largest axis scales the radius, which keeps the sphere round: radius 0.5 at scale
        // (1, 2, 3) is drawn as 1.5.
        const float radius = std::abs(sphere->radius) * std::max(scale.x, std::max(scale.y, scale.z));
        drawer.Sphere(placement.ToWorld(placement.scale * sphere->center.Get()), radius, color);
        return;
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // A direction outside 0 to 2 falls back to 1, the y axis, which also keeps the indexing of
        // scale below in range.
        const int axis = capsule->direction >= 0 && capsule->direction <= 2 ? capsule->direction.Get() : 1;
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = std::abs(capsule->radius) * across;
        // Distance from the middle to each cap's centre: height 2 and radius 0.5 at scale 1 give 1
        // - 0.5 = 0.5. The clamp makes a capsule shorter than its two caps a plain sphere instead
        // of swapping its ends.
        const float half = std::max(std::abs(capsule->height) * scale[axis] * 0.5f - radius, 0.0f);
        glm::vec3 along(0.0f);
        along[axis] = 1.0f;
        const glm::vec3 middle = placement.ToWorld(placement.scale * capsule->center.Get());
        const glm::vec3 dir = placement.rotation * along;
        const glm::vec3 a = middle - dir * half;
        const glm::vec3 b = middle + dir * half;
        drawer.Sphere(a, radius, color);
        drawer.Sphere(b, radius, color);
        // The helper must not be nearly parallel to dir, or the cross product comes close to zero
        // and cannot be normalized; a steep capsule therefore takes the x axis.
        const glm::vec3 helper = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 u = glm::normalize(glm::cross(dir, helper)) * radius;
        const glm::vec3 v = glm::cross(dir, u);
        for (const glm::vec3& side : {u, -u, v, -v}) drawer.Line(a + side, b + side, color);
        return;
    }
    if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider);
        meshCollider && meshCollider->mesh && meshCollider->mesh->TriangleCount() <= kMeshEdgeLimit) {
        const auto& positions = meshCollider->mesh->Positions();
        const auto& indices = meshCollider->mesh->Indices();
        const glm::mat4& toWorld = collider.GetTransform().LocalToWorldMatrix();
        auto at = [&](std::uint32_t index) { return glm::vec3(toWorld * glm::vec4(positions[index], 1.0f)); };
        // The bound i + 2 leaves out an incomplete triangle at the end of the index list.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const glm::vec3 p0 = at(indices[i]);
            const glm::vec3 p1 = at(indices[i + 1]);
            const glm::vec3 p2 = at(indices[i + 2]);
            drawer.Line(p0, p1, color);
            drawer.Line(p1, p2, color);
            drawer.Line(p2, p0, color);
        }
        return;
    }
    const engine::Bounds bounds = collider.Bounds();
    drawer.Box(bounds.center, glm::quat(1, 0, 0, 0), bounds.extents, color);
}

}  // namespace

PhysicsDebugView::PhysicsDebugView(Renderer& renderer) : renderer(&renderer) {
    token = renderer.OverlayDrawAction.Add([this](OverlayPainter& painter) {
        // From one overlay pass to the next is one whole frame's worth, this view's own text included.
        const GpuCounters now = IssuedToGpu();
        const GpuCounters frame = now - lastSeen;
        // Updated before the shown test, so hidden frames count as well; otherwise the first frame
        // after showing the view would report the work of the whole hidden time.
        lastSeen = now;
        if (!shown) return;
        if (Camera* camera = Camera::Main()) {
            // The drawer is kept between frames, so the last frame's lines have to go before new
            // ones are collected.
            drawer.Clear();
            Collect(drawer);
            drawer.Draw(painter, *camera);
        }
        DrawCounters(painter, frame);
    });
}

void PhysicsDebugView::DrawCounters(OverlayPainter& painter, const GpuCounters& frame) {
    const std::shared_ptr<Font> font = Font::Default();
    // Without a default font just the counters are left out; the outlines are drawn by then.
    if (!font) return;
    TextLayoutOptions options;
    options.fontSize = 18.0f;  // pixels
    const std::string text = fmt::format("draw calls {}  programs {}  triangles {}", frame.drawCalls,
                                         frame.programs, frame.triangles);
    // On a screen 720 pixels high the corner lies at y 712, and the backing rectangle starts at
    // 686 and is 30 high, reaching 716.
    const glm::vec2 corner(8.0f, static_cast<float>(Screen::Height()) - 8.0f);  // pixels from the bottom left
    painter.DrawRect({corner.x - 4.0f, corner.y - 26.0f, 420.0f, 30.0f}, Color(0.0f, 0.0f, 0.0f, 0.6f));
    painter.DrawText(*font, text, corner, options, Color::White);
}

PhysicsDebugView::~PhysicsDebugView() {
    renderer->OverlayDrawAction.Remove(token);
}

void PhysicsDebugView::Collect(DebugLineDrawer& drawer) {
    for (PhysicsWorld* world : Physics::Worlds())
        for (Collider* collider : world->Colliders()) Outline(drawer, *collider, ColourOf(*collider));
    // Lifted a little, so the outline shows on the ground it lies on.
    const glm::vec3 lift(0.0f, 0.05f, 0.0f);
    NavMesh::ForEachPolygon([&](const glm::vec3* corners, int count) {
        // The remainder closes the polygon: with 4 corners, the last line runs from corner 3 back
        // to corner 0.
        for (int i = 0; i < count; ++i)
            drawer.Line(corners[i] + lift, corners[(i + 1) % count] + lift, kNavMesh);
    });
}

}  // namespace engine
