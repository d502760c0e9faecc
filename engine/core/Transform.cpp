/*
 * Keeps each object's local position, rotation and scale as the stored truth and derives world
 * values by walking up the parent chain. World setters convert their argument into the parent's
 * space and end in the local setters, which mark the cached matrix of the object and its
 * descendants stale; the next read rebuilds it. Reparenting and sibling order also go through the
 * scene registry, because an object without a parent is listed among its scene's roots instead of
 * in a child list.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneRegistry.h"

namespace engine {

void Transform::SetLocalPosition(const glm::vec3& value) {
    localPosition = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& value) {
    // Normalizing on every write stops rounding errors from building up over repeated turns, so
    // Rotation() can return this value unchanged for a root.
    localRotation = glm::normalize(value);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& value) {
    localScale = value;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(FromEuler(degrees));
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& value) {
    // The stored position is in the parent's space, so the world point goes through the parent's
    // inverse matrix; a root's local and world positions are the same.
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

glm::quat Transform::Rotation() const {
    // Composed from quaternions rather than read from the matrix, where scale would be mixed into
    // the axes.
    return parent ? glm::normalize(parent->Rotation() * localRotation) : localRotation;
}

void Transform::SetRotation(const glm::quat& value) {
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * value : value);
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}

glm::vec3 Transform::LossyScale() const {
    // A per-axis product up the chain that ignores rotation: a parent scale of (2,1,1) and a local
    // scale of (3,1,1) give (6,1,1). With rotated, unevenly scaled parents it is only an
    // approximation of the matrix.
    return parent ? parent->LossyScale() * localScale : localScale;
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}

void Transform::SetForward(const glm::vec3& direction) {
    SetRotation(LookRotation(direction, {0, 1, 0}));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::Translate(const glm::vec3& offset, bool relativeToSelf) {
    SetPosition(Position() + (relativeToSelf ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf) {
    glm::quat turn = FromEuler(eulerDegrees);
    // Multiplying the turn on the right applies it about the object's own axes; on the left it
    // applies about the world axes.
    if (relativeToSelf)
        SetLocalRotation(localRotation * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the pivot is turned and added back: from (1,0,0), 90 degrees about +Y around
    // the origin leads to (0,0,-1). The object's own rotation then takes the same turn.
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (dirty) {
        // Read right to left: scale first, then rotate, then translate.
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                          glm::scale(glm::mat4(1), localScale);
        // The recursion refreshes stale ancestors first, so a matrix is never marked clean below a
        // dirty parent, which MarkDirty() relies on.
        localToWorld = parent ? parent->LocalToWorldMatrix() * local : local;
        dirty = false;
    }
    return localToWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Inverted anew on each call, so hold on to the result when converting many points. A zero
    // scale on any axis leaves the matrix without an inverse.
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    // A w of 0 drops the translation, while the points above use 1 to keep it.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(vector, 0));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(vector, 0));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // IsChildOf() also counts the object itself, so this rejects self-parenting as well as loops,
    // which would make the upward walks endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot make {} a child of its own descendant {}", owner->Name(),
                   newParent->owner->Name());
        return;
    }
    // World values must be taken before any link changes, since they are derived through the old
    // parent. Reading the position also leaves the cache clean, so a later MarkDirty() does not
    // return early.
    glm::vec3 worldPosition = Position();
    glm::quat worldRotation = Rotation();
    glm::vec3 worldScale = LossyScale();

    auto& registry = Engine::Current().Scenes();
    if (parent) {
        parent->owner->NoteTreeChange();
        parent->DetachChild(this);
    } else {
        registry.RemoveRoot(*owner);
    }

    if (newParent) {
        auto* targetScene = registry.Find(newParent->owner->sceneHandle);
        // The whole subtree follows its new parent into that parent's scene, so a child does not
        // stay assigned to a different one.
        if (targetScene && targetScene->handle != owner->sceneHandle)
            registry.MoveToScene(*owner, *targetScene);
        newParent->AttachChild(this, -1);
    } else {
        auto* scene = registry.Find(owner->sceneHandle);
        if (scene) registry.AddRoot(*owner, *scene);
    }
    parent = newParent;
    owner->NoteTreeChange();

    if (worldPositionStays) {
        if (parent) {
            glm::vec3 parentScale = parent->LossyScale();
            localPosition = parent->InverseTransformPoint(worldPosition);
            localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
            // Dividing undoes the parent's scale per axis: world 6 under a parent scale of 2
            // becomes local 3. Where the parent's scale is 0 the world value is kept to avoid
            // dividing by zero.
            localScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                   parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                   parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        } else {
            localPosition = worldPosition;
            localRotation = worldRotation;
            localScale = worldScale;
        }
    }
    // The fields above were written directly, so this single call invalidates the subtree, also
    // when the local values were kept but the parent changed.
    MarkDirty();
    owner->RefreshActiveInHierarchy();
}

Transform& Transform::Root() {
    Transform* at = this;
    while (at->parent) at = at->parent;
    return *at;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->parent)
        if (at == &ancestor) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (parent) {
        auto it = std::find(parent->children.begin(), parent->children.end(), this);
        return static_cast<int>(it - parent->children.begin());
    }
    auto* scene = Engine::Current().Scenes().Find(owner->sceneHandle);
    if (!scene) return 0;
    auto it = std::find(scene->roots.begin(), scene->roots.end(), owner);
    return static_cast<int>(it - scene->roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* transforms = parent ? &parent->children : nullptr;
    if (transforms) {
        std::erase(*transforms, this);
        // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C.
        // Clamping sends larger values to the end and negative ones to the front.
        index = std::clamp(index, 0, static_cast<int>(transforms->size()));
        transforms->insert(transforms->begin() + index, this);
        owner->NoteTreeChange();
        return;
    }
    auto& registry = Engine::Current().Scenes();
    auto* scene = registry.Find(owner->sceneHandle);
    if (!scene) return;
    registry.RemoveRoot(*owner);
    registry.AddRoot(*owner, *scene, index);
    owner->NoteTreeChange();
}

void Transform::SetAsLastSibling() {
    // The largest int relies on out-of-range indices ending up last, so no sibling count is needed
    // here.
    SetSiblingIndex(std::numeric_limits<int>::max());
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : children) {
        if (child->owner->Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // Each path segment is matched against direct children only. If a matching child lacks the
        // rest of the path, the search goes on, so with two children named "a", "a/b" can still be
        // found under the second.
        if (auto* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Transform::MarkDirty() {
    // A clean cache needs a clean parent, so below a dirty object everything is dirty already.
    if (dirty) return;
    dirty = true;
    // The revision rises once per clean-to-dirty change, so several moves without a matrix read in
    // between count as one.
    ++revision;
    ++changeEpoch;
    for (Transform* child : children) child->MarkDirty();
}

void Transform::AttachChild(Transform* child, int index) {
    // Any index outside the list, such as the -1 from SetParent(), appends. Only the list changes
    // here; the caller sets the child's parent pointer.
    if (index < 0 || index > static_cast<int>(children.size()))
        children.push_back(child);
    else
        children.insert(children.begin() + index, child);
}

void Transform::DetachChild(Transform* child) {
    std::erase(children, child);
}

}  // namespace engine
