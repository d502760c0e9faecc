/*
 * Filters the player's trigger contacts down to quest spots and passes the quest on through the
 * enter or exit hook. Both handlers share QuestOf and stay silent when it yields null.
 */
#include "game/quests/PlayerQuest.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/quests/QuestTrigger.h"

namespace Player {

std::shared_ptr<Quests::QuestInfo> PlayerQuest::QuestOf(engine::Collider* collider) const {
    // The layer is compared first, so contacts on other layers never reach the trigger lookup.
    if (!collider || collider->GetGameObject().Layer() != questTriggerLayer.LayerIndex()) return nullptr;
    Quests::QuestTrigger* trigger = nullptr;
    if (!Quests::QuestTrigger::TryGetQuestTriggerFromCollider(collider, trigger)) return nullptr;
    return trigger->Info();
}

void PlayerQuest::OnPlayerTriggerEnter(engine::Collider* collider) {
    if (auto quest = QuestOf(collider)) questTriggerEnterEvent.Invoke(quest);
}

void PlayerQuest::OnPlayerTriggerExit(engine::Collider* collider) {
    if (auto quest = QuestOf(collider)) questTriggerExitEvent.Invoke(quest);
}

}  // namespace Player
