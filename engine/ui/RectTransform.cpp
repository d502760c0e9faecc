/*
 * Turns anchors, pivot and size into a Transform position, and reads direct moves of the Transform
 * back as anchored positions. Apply does the writing and records what it wrote; AnchoredPosition
 * compares the Transform with that record. Sizes and parent lookups are cached against one shared
 * layout epoch, so code that changes a shape field has to raise the epoch before it calls Apply
 * and syncs the children.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.y};
}

// Starts at 1 so a rectangle that never synced (0) is always behind.
std::uint64_t& Epoch() {
    static std::uint64_t epoch = 1;
    return epoch;
}
}  // namespace

std::uint64_t RectTransform::LayoutEpoch() {
    return Epoch();
}

// One count serves all rectangles, so a change to any of them outdates the cached sizes and
// parents of the others too.
void RectTransform::InvalidateLayout() {
    ++Epoch();
}

void RectTransform::OnCreate() {
    // A new rectangle may stand between others and their nearest rectangle above.
    InvalidateLayout();
    Sync();
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return *object.AddComponent<RectTransform>();
}

// Looks at the direct parent object only, so a parent without a rectangle gives null. That null is
// cached like any other result.
RectTransform* RectTransform::ParentRectTransform() const {
    Transform* parent = GetTransform().Parent();
    if (!parent) return nullptr;
    std::uint64_t id = parent->Owner().InstanceId();
    if (cachedParentId != id || cachedParentEpoch != Epoch()) {
        cachedParentRect = parent->Owner().GetComponent<RectTransform>();
        cachedParentId = id;
        cachedParentEpoch = Epoch();
    }
    return cachedParentRect.Get();
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>(true);
}

std::uint64_t RectTransform::ParentId() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->Owner().InstanceId() : 0;
}

glm::vec2 RectTransform::Size() const {
    std::uint64_t parentId = ParentId();
    // Nothing here raises the epoch when the object gets another parent, so the parent's id is
    // compared as well.
    if (cachedSizeEpoch == Epoch() && cachedSizeParent == parentId) return cachedSize;
    glm::vec2 span(0.0f);
    // Recurses upward, each parent caching its own size. Under a parent 800 wide, anchors 0 and 1
    // with a sizeDelta of -20 give 800 * 1 - 20 = 780.
    if (const RectTransform* parent = ParentRectTransform()) span = parent->Size() * (anchorMax - anchorMin);
    cachedSize = span + sizeDelta;
    cachedSizeEpoch = Epoch();
    cachedSizeParent = parentId;
    return cachedSize;
}

engine::Rect RectTransform::Rect() const {
    glm::vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRectTransform();
    if (!parent) return glm::vec2(0.0f);
    engine::Rect area = parent->Rect();
    glm::vec2 low = area.Min() + area.Size() * anchorMin;
    glm::vec2 high = area.Min() + area.Size() * anchorMax;
    // The pivot picks the point between the two anchors: in a parent from -400 to 400, anchors 0
    // and 1 with pivot 0.25 give -400 + 800 * 0.25 = -200.
    return low + (high - low) * pivot;
}

glm::vec2 RectTransform::AnchoredPosition() const {
    // Before the first Apply the stored value counts, whatever position the Transform has.
    if (!synced) return anchoredPosition;
    glm::vec2 local = Flat(GetTransform().LocalPosition());
    // Moved under another parent: where it is now, measured from the new parent's anchors.
    if (writtenParent != ParentId()) return local - AnchorReference();
    // Moved directly (a drag, a tween on the Transform): the move is the new anchored position.
    if (local != writtenPosition) return local - writtenReference;
    // Not moved since the last write, so a parent that changed size is not mistaken for a move.
    return anchoredPosition;
}

void RectTransform::Apply(const glm::vec2& anchored) {
    anchoredPosition = anchored;
    glm::vec2 reference = AnchorReference();
    Transform& transform = GetTransform();
    glm::vec3 local = transform.LocalPosition();
    // The layout sets x and y only; z stays as the Transform has it.
    glm::vec3 placed(reference + anchored, local.z);
    if (placed != local) transform.SetLocalPosition(placed);
    // Recorded even when the Transform was already in place, so that position, reference and
    // parent belong to the same write.
    writtenPosition = Flat(placed);
    writtenReference = reference;
    writtenParent = ParentId();
    synced = true;
    syncedEpoch = Epoch();
}

void RectTransform::Sync() {
    // Takes in a direct move first, then places the result from the present anchors.
    Apply(AnchoredPosition());
}

void RectTransform::SyncChildren() {
    for (Transform* child : GetTransform().Children()) SyncTree(child->Owner());
}

// Objects without a rectangle are passed through, so rectangles deeper down are still synced.
void RectTransform::SyncTree(GameObject& root) {
    if (auto* rect = root.GetComponent<RectTransform>()) rect->Sync();
    for (Transform* child : root.GetTransform().Children()) SyncTree(child->Owner());
}

void RectTransform::SetAnchorMin(const glm::vec2& value) {
    // Read before the anchors change: after a move to another parent, AnchoredPosition measures
    // from the current anchors.
    glm::vec2 keep = AnchoredPosition();
    anchorMin = value;
    // Raised before Apply so that syncedEpoch takes the new count and the children work out their
    // sizes afresh.
    InvalidateLayout();
    Apply(keep);
    SyncChildren();
}

void RectTransform::SetAnchorMax(const glm::vec2& value) {
    glm::vec2 keep = AnchoredPosition();
    anchorMax = value;
    InvalidateLayout();
    Apply(keep);
    SyncChildren();
}

void RectTransform::SetPivot(const glm::vec2& value) {
    glm::vec2 keep = AnchoredPosition();
    pivot = value;
    InvalidateLayout();
    Apply(keep);
    SyncChildren();
}

void RectTransform::SetSizeDelta(const glm::vec2& value) {
    glm::vec2 keep = AnchoredPosition();
    sizeDelta = value;
    InvalidateLayout();
    Apply(keep);
    SyncChildren();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& value) {
    // No new epoch and no child sync: the children's local placement depends on this rectangle's
    // size and pivot, not its position.
    Apply(value);
}

// With size = span + sizeDelta and the pivot at anchoredPosition from the reference point, the corners
// sit at these distances from their own anchors.
glm::vec2 RectTransform::OffsetMin() const {
    // With sizeDelta 100, pivot 0.5 and anchored position 10, the offsets are 10 - 50 = -40 and 10
    // + 50 = 60.
    return AnchoredPosition() - sizeDelta * pivot;
}

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMin(const glm::vec2& value) {
    // The opposite offset is passed on as it stands, so that corner stays put and the size
    // changes.
    SetAnchorsAndOffsets(anchorMin, anchorMax, value, OffsetMax());
}

void RectTransform::SetOffsetMax(const glm::vec2& value) {
    SetAnchorsAndOffsets(anchorMin, anchorMax, OffsetMin(), value);
}

void RectTransform::SetAnchorsAndOffsets(const glm::vec2& min, const glm::vec2& max,
                                         const glm::vec2& offsetMin, const glm::vec2& offsetMax) {
    anchorMin = min;
    anchorMax = max;
    sizeDelta = offsetMax - offsetMin;
    InvalidateLayout();
    // OffsetMin solved for the anchored position: offsets -40 and 60 with pivot 0.5 give -40 + 50
    // = 10. The old position is not read, so an earlier direct move is dropped.
    Apply(offsetMin + sizeDelta * pivot);
    SyncChildren();
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    engine::Rect area = Rect();
    return {glm::vec3(area.XMin(), area.YMin(), 0.0f), glm::vec3(area.XMin(), area.YMax(), 0.0f),
            glm::vec3(area.XMax(), area.YMax(), 0.0f), glm::vec3(area.XMax(), area.YMin(), 0.0f)};
}

void RectTransform::RefreshLayout() {
    if (Canvas* canvas = GetCanvas()) canvas->UpdatePlacement();
    SyncIfStale();
}

void RectTransform::SyncIfStale() {
    // In line already: nothing this rectangle depends on changed since its last Sync, and a direct
    // move of its Transform is read back lazily by AnchoredPosition.
    if (syncedEpoch == Epoch() && writtenParent == ParentId()) return;
    std::vector<RectTransform*> chain;
    for (RectTransform* at = this; at; at = at->ParentRectTransform()) chain.push_back(at);
    // Collected from this element upward, then synced in reverse, so parents come before their
    // children.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    // The frame's layout pass may not have run since the last change above us.
    RefreshLayout();
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    const Transform& transform = GetTransform();
    // Local corners are measured from the pivot, which is the Transform's origin, so they can be
    // transformed as they are.
    for (auto& corner : corners) corner = transform.TransformPoint(corner);
    return corners;
}

}  // namespace engine
