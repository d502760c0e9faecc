#include "engine/physics/Collider.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// For the matrix and the shape key, whose members leave no padding between them.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Collider::Collider() : native(std::make_unique<detail::ColliderNative>()) {
    native->tag.collider = this;
    native->object.setUserPointer(&native->tag);
    // A shape without a body moves only when code moves its object, and every sync refreshes its box
    // then; asleep, the world leaves it alone in its per-step box update.
    native->object.setActivationState(ISLAND_SLEEPING);
}

Collider::~Collider() {
    if (world) world->Remove(*this);
}

void Collider::OnEnable() {
    Physics::Attach(*this);
}

void Collider::OnDisable() {
    if (world) world->Remove(*this);
}

void Collider::RefreshShape() {
    synced.valid = false;
    ++detail::colliderEdits;
}

Collider::Placement Collider::CurrentPlacement() const {
    const Transform& transform = GetTransform();
    return {transform.Position(), transform.Rotation(), transform.LossyScale()};
}

engine::Bounds Collider::Bounds() const {
    return ComputeBounds(CurrentPlacement());
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (world) return world->AttachmentCurrent(*this) ? native->attached : world->FindAttached(*this);
    for (const Transform* at = &GetTransform(); at; at = at->Parent())
        for (const auto& component : at->Owner().Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->World()) return body;
    return nullptr;
}

bool Collider::IsSleeping() const {
    if (!world) return false;
    if (native->inCompound && native->attached) return native->attached->IsSleeping();
    return native->object.getActivationState() == ISLAND_SLEEPING;
}

bool Collider::Sync() const {
    if (world) return world->SyncCollider(*this);
    const glm::vec3 scale = GetTransform().LossyScale();
    if (!ShapeOutdated(scale)) return false;
    RebuildShape(scale);
    return true;
}

bool Collider::ShapeOutdated(const glm::vec3& scale) const {
    if (!synced.valid || synced.attached != native->attached || !SameBits(scale, native->scale)) return true;
    const ShapeKey key = CurrentKey();
    // Compared bit for bit: cheaper than float comparison, and a value that reads NaN is unchanged too.
    return !SameBits(key, synced.key);
}

void Collider::RebuildShape(const glm::vec3& scale) const {
    const ShapeKey key = CurrentKey();
    const bool sourceChanged = !synced.valid || key.source != synced.key.source ||
                               key.sourceCounts != synced.key.sourceCounts ||
                               synced.attached != native->attached;
    detail::ColliderNative& state = *native;
    state.built = BuildShape(scale, sourceChanged);
    state.object.setCollisionShape(state.built.shape.get());
    state.scale = scale;
    synced.key = key;
    synced.valid = true;
    synced.attached = state.attached;
}

}  // namespace engine
