/*
 * Finds the quest spot a collider belongs to, setting the caller's pointer to null when there is
 * none.
 */
#include "game/quests/QuestTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Quests {

bool QuestTrigger::TryGetQuestTriggerFromCollider(engine::Collider* collider, QuestTrigger*& trigger) {
    trigger = collider ? collider->GetGameObject().GetComponentInParent<QuestTrigger>(true) : nullptr;
    return trigger != nullptr;
}

}  // namespace Quests
