/*
 * Copies placement between transforms, sets single world axes while keeping the other two, and
 * applies a layer down a hierarchy.
 */
#include "game/ui/TransformExtensions.h"

#include "engine/core/GameObject.h"

void TransformExtensions::SyncTo(engine::Transform& object, const engine::Transform& other) {
    object.SetPositionAndRotation(other.Position(), other.Rotation());
    // The object borrows the other's parent so that the local scale means the same there, then
    // returns to its own parent with its world placement kept.
    engine::Transform* ownParent = object.Parent();
    object.SetParent(other.Parent(), true);
    object.SetLocalScale(other.LocalScale());
    object.SetParent(ownParent, true);
}

void TransformExtensions::SetPosX(engine::Transform& object, float value) {
    auto position = object.Position();
    position.x = value;
    object.SetPosition(position);
}

void TransformExtensions::SetPosY(engine::Transform& object, float value) {
    auto position = object.Position();
    position.y = value;
    object.SetPosition(position);
}

void TransformExtensions::SetPosZ(engine::Transform& object, float value) {
    auto position = object.Position();
    position.z = value;
    object.SetPosition(position);
}

namespace Zelk::General {

// Recurses depth first, setting the parent's layer before its children's.
void ChangeObjectLayer::ChangeLayer(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children()) ChangeLayer(child->Owner(), layer);
}

}  // namespace Zelk::General
