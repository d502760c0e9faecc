#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"

namespace Merge {
class MergeItemInfo;
}
namespace Resource {
class ResourceItem;
}

// Turns a collected item into the merge-item record the board's spawner takes.
class ResourceItemConverter : public engine::Behaviour {
public:
    using MergeItemEvent = engine::Hook<std::shared_ptr<Merge::MergeItemInfo>>;
    MergeItemEvent onConverted;

    void ConvertItem(Resource::ResourceItem* toConvert);
};

namespace Resource {
class ResourceItem;
}

class StackableAnimation;

// Flies collected items to an anchor (the board button) and removes them when they arrive.
class AnimateResourceItemToTransform : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> sceneAnchor;
    float speed = 1.0f;         // progress per second
    float heightOffset = 2.0f;  // world units
    engine::Hook<> onComplete;

    void SetSceneAnchor(engine::GameObject* anchor) { sceneAnchor = anchor; }
    void SetupAnimation(Resource::ResourceItem* item);
    std::size_t FlightsInProgress() const { return flights.size(); }

    AnimateResourceItemToTransform();
    ~AnimateResourceItemToTransform() override;

private:
    void Finished(StackableAnimation* flight, engine::GameObject* item);
    std::vector<std::unique_ptr<StackableAnimation>> flights;
};
