/*
 * Turns a resource item into merge item info for listeners, and separately flies an item to a
 * scene anchor, destroying it on arrival.
 */
#include "game/resource/ResourceItemConverter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/merge/MergeItemInfo.h"
#include "game/presentation/StackableAnimation.h"
#include "game/resource/ResourceItem.h"

void ResourceItemConverter::ConvertItem(Resource::ResourceItem* toConvert) {
    if (!toConvert) return;
    onConverted.Invoke(
        std::make_shared<Merge::MergeItemInfo>(toConvert->ItemLevel(), toConvert->ItemType(), 0));
}

AnimateResourceItemToTransform::AnimateResourceItemToTransform() = default;
// Defined here, where StackableAnimation is complete, because the unique_ptrs must be able to
// delete it.
AnimateResourceItemToTransform::~AnimateResourceItemToTransform() = default;

void AnimateResourceItemToTransform::SetupAnimation(Resource::ResourceItem* item) {
    auto* anchor = sceneAnchor.Get();
    if (!item || !anchor) return;
    engine::GameObject* object = &item->GetGameObject();
    // Finished flights are cleared before a new one is added.
    std::erase_if(flights,
                  [](const std::unique_ptr<StackableAnimation>& flight) { return !flight->IsAnimating(); });
    auto& flight = flights.emplace_back(std::make_unique<StackableAnimation>(*object));
    // The animation lives on the heap, so this pointer stays valid when the vector grows and moves
    // its elements.
    StackableAnimation* raw = flight.get();
    engine::Ref<engine::GameObject> itemRef(object);
    flight->StartAnimation(speed, heightOffset, glm::vec3(0.0f), *anchor,
                           [this, raw, itemRef] { Finished(raw, itemRef.Get()); });
}

void AnimateResourceItemToTransform::Finished(StackableAnimation* flight, engine::GameObject* item) {
    // Listeners are told even if the item vanished in flight, and before it is destroyed.
    onComplete.Invoke();
    if (item) engine::Destroy(item);
    // The flight is still returning from its own call; it is freed at the next flight's start or with
    // this component, never inside that call.
    (void)flight;
}
