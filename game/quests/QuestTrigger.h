#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/quests/QuestInfo.h"

namespace engine {
class Collider;
}

namespace Quests {

// A quest's spot on the island, on a trigger shape the player walks into.
class QuestTrigger : public engine::Behaviour {
public:
    std::shared_ptr<QuestInfo> info = std::make_shared<QuestInfo>();  // tuning field

    const std::shared_ptr<QuestInfo>& Info() const { return info; }

    // The trigger on the collider's object or the nearest of its ancestors.
    static bool TryGetQuestTriggerFromCollider(engine::Collider* collider, QuestTrigger*& trigger);
};

}  // namespace Quests
