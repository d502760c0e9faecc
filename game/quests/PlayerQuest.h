#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"
#include "game/quests/QuestInfo.h"
#include "game/ui/SingleLayer.h"

namespace engine {
class Collider;
}

namespace Player {

// On the player: turns the player's trigger contacts with quest spots into the quest they stand for.
class PlayerQuest : public engine::Behaviour {
public:
    using QuestEvent = engine::Hook<std::shared_ptr<Quests::QuestInfo>>;

    Zelk::General::SingleLayer questTriggerLayer;  // tuning field
    QuestEvent questTriggerEnterEvent;
    QuestEvent questTriggerExitEvent;

    void OnPlayerTriggerEnter(engine::Collider* collider);
    void OnPlayerTriggerExit(engine::Collider* collider);

private:
    // The quest behind a contact on the quest layer; null for anything else.
    std::shared_ptr<Quests::QuestInfo> QuestOf(engine::Collider* collider) const;
};

}  // namespace Player
