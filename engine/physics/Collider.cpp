#include "physics/Collider.h"

#include <cstring>

#include "core/GameObject.h"
#include "physics/BulletBridge.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"

namespace engine {

namespace {
// For the matrix and the shape key, whose members leave no padding between them.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Collider::Collider() : native(std::make_unique<detail::ColliderNative>()) {
    native->object.setUserPointer(this);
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
}

Collider::Placement Collider::CurrentPlacement() const {
    const Transform& transform = GetTransform();
    return {transform.Position(), transform.Rotation(), transform.LossyScale()};
}

engine::Bounds Collider::Bounds() const {
    return ComputeBounds(CurrentPlacement());
}

bool Collider::Sync() const {
    const glm::mat4& matrix = GetTransform().LocalToWorldMatrix();
    const ShapeKey key = CurrentKey();
    const int layer = GetGameObject().Layer();
    // Compared bit for bit: cheaper than float comparison, and a value that reads NaN is unchanged too.
    const bool keyChanged = !synced.valid || !SameBits(key, synced.key);
    if (!keyChanged && SameBits(matrix, synced.matrix) && layer == synced.layer &&
        isTrigger == synced.trigger)
        return false;

    detail::ColliderNative& state = *native;
    const Placement placement = CurrentPlacement();
    if (keyChanged || placement.scale != state.scale) {
        const bool sourceChanged =
            !synced.valid || key.source != synced.key.source || key.sourceCounts != synced.key.sourceCounts;
        // The native world keeps per-pair data made for the old shape; leaving and re-entering drops it.
        if (world) world->RemoveFromSimulation(*this);
        state.built = BuildShape(placement.scale, sourceChanged);
        state.object.setCollisionShape(state.built.shape.get());
        state.scale = placement.scale;
    }
    state.object.setWorldTransform(btTransform(
        detail::ToBt(placement.rotation), detail::ToBt(placement.ToWorld(placement.scale * LocalCenter()))));
    const int flags = state.object.getCollisionFlags();
    state.object.setCollisionFlags(isTrigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                             : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    synced = {matrix, key, layer, isTrigger, true};
    if (world) world->UpdateInSimulation(*this);
    return true;
}

}  // namespace engine
