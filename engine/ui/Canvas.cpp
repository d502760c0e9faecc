/*
 * Places a UI tree over the screen, in front of a camera or in the world, and turns its graphics
 * into an ordered list of quads. Placement and scale belong to the root: a nested canvas passes
 * both requests up. BuildDrawList places the tree before walking it, since the quads take their
 * corners from the placed transforms. For a world canvas, CollectDraws then packs that list into
 * meshes for the renderer. GraphicsInDrawOrder walks the tree in the same order for hit tests and
 * keeps its result between calls.
 */
#include "engine/ui/Canvas.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// The header holds these by unique_ptr, which needs the complete type wherever it destroys one, so
// the constructor and destructor are defined below this struct.
struct Canvas::Batch {
    Mesh mesh;
    Material material;
};

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::OnCreate() {
    RectTransform::Of(GetGameObject());
}

void Canvas::OnEnable() {
    Drawable::OnEnable();
    Engine::Current().Ui().Register(*this);
    // In place at once, so elements placed before the first layout pass are measured from the screen.
    UpdatePlacement();
}

void Canvas::OnDisable() {
    Drawable::OnDisable();
    Engine::Current().Ui().Unregister(*this);
}

RectTransform& Canvas::GetRectTransform() {
    return RectTransform::Of(GetGameObject());
}

bool Canvas::IsRootCanvas() const {
    Transform* parent = GetTransform().Parent();
    return !parent || !parent->Owner().GetComponentInParent<Canvas>(true);
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    // Walks to the top instead of stopping at the first canvas found, so the outermost one wins,
    // whether it is enabled or not.
    for (Transform* at = GetTransform().Parent(); at; at = at->Parent())
        if (auto* above = at->Owner().GetComponent<Canvas>()) root = above;
    return *root;
}

Camera* Canvas::RenderCamera() const {
    return renderMode == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
}

Camera* Canvas::EventCamera() const {
    switch (renderMode) {
        case CanvasRenderMode::ScreenSpaceOverlay:
            return nullptr;
        case CanvasRenderMode::ScreenSpaceCamera:
            return worldCamera.Get();
        case CanvasRenderMode::WorldSpace:
            return worldCamera ? worldCamera.Get() : Camera::Main();
    }
    return nullptr;
}

Rect Canvas::PixelRect() const {
    if (Camera* camera = RenderCamera()) return camera->PixelRect();
    // A world canvas with no camera at all falls through to the whole screen.
    if (renderMode == CanvasRenderMode::WorldSpace)
        if (Camera* camera = EventCamera()) return camera->PixelRect();
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Canvas::ScaleFor(const glm::vec2& pixels) const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    // An enabled scaler on the same object takes the place of the canvas's own scale fields; a
    // disabled one leaves them in force.
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        return scaler->ScaleFor(pixels, Screen::Dpi());
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // A minimised window or an unset reference keeps the layout at one pixel per unit rather than
    // collapsing it.
    if (pixels.x <= 0.0f || pixels.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    // Matched in log space, so a screen twice as wide and half as tall comes out at 1 at a 0.5 match.
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWidth = std::log2(pixels.x / referenceResolution.x);
    float logHeight = std::log2(pixels.y / referenceResolution.y);
    // With a 1080 by 1920 reference, an area of 2160 by 1920 pixels gives logs of 1 and 0; a match
    // of 0.5 lands on 0.5, a scale of about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) return const_cast<Canvas*>(this)->RootCanvas().ScaleFactor();
    return ScaleFor(PixelRect().Size());
}

namespace {
// Placement runs on every layout query; an unchanged canvas keeps its tree's cached matrices.
void Place(Transform& transform, const glm::vec3& position, const glm::quat& rotation) {
    if (transform.Position() != position) transform.SetPosition(position);
    if (transform.Rotation() != rotation) transform.SetRotation(rotation);
}
}  // namespace

void Canvas::UpdatePlacement() {
    if (!IsRootCanvas()) {
        RootCanvas().UpdatePlacement();
        return;
    }
    RectTransform& area = GetRectTransform();
    // A world canvas keeps the size and transform it was given.
    if (renderMode == CanvasRenderMode::WorldSpace) return;

    Rect pixels = PixelRect();
    float scale = ScaleFor(pixels.Size());
    // An area of 2160 by 3840 pixels at scale 2 makes a canvas of 1080 by 1920 units. ScaleFor
    // answers 1 for degenerate input, so this does not divide by zero.
    glm::vec2 size = pixels.Size() / scale;
    // Both anchors sit at zero, so sizeDelta alone carries the size. The layout is invalidated on
    // a real difference and not on each call, or a steady screen would be laid out again and
    // again.
    if (area.anchorMin != glm::vec2(0.0f) || area.anchorMax != glm::vec2(0.0f) ||
        area.pivot != glm::vec2(0.5f) || area.sizeDelta != size) {
        area.anchorMin = glm::vec2(0.0f);
        area.anchorMax = glm::vec2(0.0f);
        area.pivot = glm::vec2(0.5f);
        area.sizeDelta = size;
        RectTransform::InvalidateLayout();
    }

    Transform& transform = GetTransform();
    float unit = scale;  // world units per canvas unit
    if (Camera* camera = RenderCamera()) {
        const Transform& eye = camera->GetTransform();
        float viewHeight = camera->orthographic
                               ? 2.0f * camera->orthographicSize
                               : 2.0f * planeDistance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        // World height of the view at the plane, shared out over the pixels, times pixels per
        // canvas unit. An orthographic size of 5 shows 10 world units; over 1000 pixels at scale 2
        // that makes 0.02 per canvas unit. The floor of 1 covers an area with no height.
        unit = viewHeight / std::max(1.0f, pixels.height) * scale;
        Place(transform, eye.Position() + eye.Forward() * planeDistance, eye.Rotation());
    } else {
        // An overlay's world units are screen pixels, so on a 1080 by 1920 screen the canvas
        // centre sits at (540, 960).
        Place(transform, glm::vec3(pixels.Center(), 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    glm::vec3 inherited = transform.Parent() ? transform.Parent()->LossyScale() : glm::vec3(1.0f);
    glm::vec3 local(unit);
    // The parent's scale would multiply into the canvas, so it is divided out per axis: a unit of
    // 2 under a parent scaled by 4 needs a local scale of 0.5. An axis the parent flattens to zero
    // cannot be undone and is not divided.
    for (int axis = 0; axis < 3; ++axis)
        if (inherited[axis] != 0.0f) local[axis] /= inherited[axis];
    if (local != transform.LocalScale()) transform.SetLocalScale(local);
    area.Sync();
}

namespace {
// Adds the node's own graphics before its children's, which puts children on top. An inactive
// object or a disabled nested canvas drops its whole subtree; the root's own enabled flag is not
// tested here.
void Visit(GameObject& node, bool isRoot, float rootScale, float rootUnit, UiDrawList& list) {
    if (!node.ActiveInHierarchy()) return;
    if (!isRoot)
        if (auto* nested = node.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
    auto graphics = node.GetComponents<Graphic>();
    if (!graphics.empty()) {
        float alpha = CanvasGroup::GroupAlpha(node);
        const Transform& transform = node.GetTransform();
        // The element's world scale over the root's is its scale within the canvas. With a root
        // scale of 2, a root unit of 0.02 and an element at 0.03, it covers 3 pixels per local
        // unit.
        float pixelsPerUnit = rootScale * std::fabs(transform.LossyScale().y) / rootUnit;
        for (Graphic* graphic : graphics) {
            if (!graphic->Enabled() || alpha <= 0.0f) continue;
            list.BeginElement(transform.LocalToWorldMatrix(), alpha, pixelsPerUnit);
            graphic->Populate(list);
        }
    }
    for (Transform* child : node.GetTransform().Children())
        Visit(child->Owner(), false, rootScale, rootUnit, list);
}
}  // namespace

namespace {
// Parents before children, earlier siblings before later ones.
void GatherGraphics(GameObject& node, bool isRoot, std::vector<Ref<Graphic>>& graphics) {
    if (!node.ActiveInHierarchy()) return;
    if (!isRoot)
        if (auto* nested = node.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
    // Group alpha is not tested here, unlike in Visit, so a fully faded graphic stays in the list
    // and can still be hit.
    for (Graphic* graphic : node.GetComponents<Graphic>())
        if (graphic->Enabled()) graphics.emplace_back(graphic);
    for (Transform* child : node.GetTransform().Children()) GatherGraphics(child->Owner(), false, graphics);
}
}  // namespace

const std::vector<Ref<Graphic>>& Canvas::GraphicsInDrawOrder() {
    std::uint64_t revision = GetGameObject().TreeRevision();
    // graphicsKnown tells a list that was never gathered from one gathered at revision 0, the
    // starting value of graphicsRevision. Callers hold a reference to the member, so the next
    // gather changes what they see.
    if (!graphicsKnown || graphicsRevision != revision) {
        graphics.clear();
        GatherGraphics(GetGameObject(), true, graphics);
        graphicsKnown = true;
        graphicsRevision = revision;
    }
    return graphics;
}

void Canvas::BuildDrawList(UiDrawList& list) {
    UpdatePlacement();
    float rootUnit = std::fabs(GetTransform().LossyScale().y);
    // Visit divides by this, and a canvas flattened to nothing has nothing to show.
    if (rootUnit <= 0.0f) return;
    Visit(GetGameObject(), true, ScaleFactor(), rootUnit, list);
}

Bounds Canvas::WorldBounds() const {
    const RectTransform* area = GetGameObject().GetComponent<RectTransform>();
    if (!area) return Bounds(GetTransform().Position(), glm::vec3(0.0f));
    auto corners = area->GetLocalCorners();
    glm::vec3 low(0.0f), high(0.0f);
    // The first corner seeds both ends; starting from zero would stretch the box to the world
    // origin.
    for (int i = 0; i < 4; ++i) {
        glm::vec3 world = GetTransform().TransformPoint(corners[i]);
        low = i == 0 ? world : glm::min(low, world);
        high = i == 0 ? world : glm::max(high, world);
    }
    return Bounds::FromMinMax(low, high);
}

void Canvas::CollectDraws(std::vector<DrawCall>& calls) {
    // A nested canvas is already in its root's list and would be drawn twice if it added its own
    // calls.
    if (renderMode != CanvasRenderMode::WorldSpace || !IsRootCanvas()) return;
    UiDrawList list;
    BuildDrawList(list);
    if (list.Empty()) return;

    // Every piece of the canvas carries the whole canvas's box, so the renderer's farthest-first sort
    // keeps them in draw order among themselves.
    glm::vec3 low = list.Quads().front().corners[0];
    glm::vec3 high = low;
    for (const auto& quad : list.Quads())
        for (const auto& corner : quad.corners) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
    Bounds bounds = Bounds::FromMinMax(low, high);

    std::size_t used = 0;
    const auto& quads = list.Quads();
    // Neighbouring quads with the same texture share a mesh. Runs are not merged across others,
    // which would break the draw order: textures A, A, B, A make three batches.
    for (std::size_t first = 0; first < quads.size();) {
        std::size_t end = first;
        while (end < quads.size() && quads[end].texture == quads[first].texture) ++end;
        // Batches are reused from frame to frame. They are held by pointer, so growing the list
        // does not move a mesh or material that an earlier call already points to.
        if (used == batches.size()) batches.push_back(std::make_unique<Batch>());
        Batch& batch = *batches[used++];
        std::vector<glm::vec3> positions;
        std::vector<glm::vec2> uvs;
        std::vector<Color> colors;
        std::vector<std::uint32_t> indices;
        for (std::size_t q = first; q < end; ++q) {
            auto base = static_cast<std::uint32_t>(positions.size());
            for (int i = 0; i < 4; ++i) {
                positions.push_back(quads[q].corners[i]);
                uvs.push_back(quads[q].uvs[i]);
                colors.push_back(quads[q].color);
            }
            // Two triangles meet along the diagonal from corner 0 to corner 2. The second quad of
            // a batch has base 4 and adds 4, 6, 5 and 4, 7, 6.
            indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
        batch.mesh.dynamic = true;
        batch.mesh.name = "Canvas batch";
        batch.mesh.SetPositions(std::move(positions));
        batch.mesh.SetUvs(std::move(uvs));
        batch.mesh.SetColors(std::move(colors));
        batch.mesh.SetIndices(std::move(indices));
        batch.mesh.SetNormals({});
        batch.material.shader = ShaderKind::Unlit;
        batch.material.transparent = true;
        batch.material.doubleSided = true;
        batch.material.color = Color::White;
        batch.material.mainTexture = quads[first].texture;
        // The corners are already in world space, hence the identity matrix. The call stores raw
        // pointers, so the batch has to outlive its use by the renderer.
        calls.push_back({&batch.mesh, &batch.material, glm::mat4(1.0f), bounds, sortingOrder});
        first = end;
    }
}

}  // namespace engine
