/*
 * Holds an item's type and level, shows the matching model and takes the item out of physics once
 * collected. SetItem stores the pair and rebuilds the model; OnCollect marks the item and tells
 * its listeners, but leaves destroying it to DestroyItem or another caller.
 */
#include "game/resource/ResourceItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/ResourceItemDataAccessor.h"

namespace Resource {

void ResourceItem::OnStart() {
    // A defined start type overrides an earlier SetItem; an undefined one leaves it alone.
    if (startItemType != ResourceItemType::Undefined) SetItem(startItemType, startItemLevel);
}

void ResourceItem::SetItem(ResourceItemType type, int level) {
    itemType = type;
    itemLevel = level;
    RefreshRendererObject();
}

void ResourceItem::RefreshRendererObject() {
    auto* parent = rendererParent.Get();
    if (parent)
        for (auto* child : parent->GetTransform().Children()) engine::Destroy(&child->Owner());
    // The old model is already gone here, so an undefined type shows nothing, and the object keeps
    // its name.
    if (itemType == ResourceItemType::Undefined) return;
    auto model = Data::ResourceItemDataAccessor::GetRendererObject(itemType, itemLevel);
    if (model && parent) {
        if (auto* made = engine::Instantiate(*model, &parent->GetTransform())) {
            made->GetTransform().SetLocalPosition(glm::vec3(0.0f));
            made->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    GetGameObject().SetName("ResourceItem" + std::string(ToString(itemType)) + "_" +
                            std::to_string(itemLevel));
}

void ResourceItem::DisableCollision() {
    if (auto* body = physicsBody.Get()) {
        // A kinematic body ignores forces, so physics does not pull against whatever moves the
        // item next.
        body->isKinematic = true;
        body->useGravity = false;
    }
    if (auto* shape = collider.Get()) shape->SetEnabled(false);
}

void ResourceItem::OnCollect() {
    // Set before the callbacks, so listeners already see the item as collected.
    collected = true;
    DisableCollision();
    onCollect.Invoke();
}

void ResourceItem::DestroyItem() {
    engine::Destroy(&GetGameObject());
}

bool ResourceItem::TryGetResourceItemFromCollider(engine::Collider* collider, ResourceItem*& item) {
    item = collider ? collider->GetGameObject().GetComponentInParent<ResourceItem>(true) : nullptr;
    return item != nullptr;
}

}  // namespace Resource
