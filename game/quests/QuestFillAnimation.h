#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Template;
}
namespace Quests {
class QuestInfo;
}

class AnimateResourceItemToTransform;

// Shows a completed quest's items flying from here into the quest's fill anchor, one after another.
class QuestFillAnimation : public engine::Behaviour {
public:
    engine::Ref<AnimateResourceItemToTransform> resourceItemAnimator;
    float spawnItemDelay = 0.2f;  // seconds of scaled time between two items
    std::shared_ptr<engine::Template> resourceItemTemplate;

    void PlayQuestFill(std::shared_ptr<Quests::QuestInfo> quest);

private:
    engine::Routine Fill(std::shared_ptr<Quests::QuestInfo> quest);
};
