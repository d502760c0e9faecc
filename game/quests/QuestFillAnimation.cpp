#include "game/quests/QuestFillAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "game/quests/QuestInfo.h"
#include "game/resource/ResourceItem.h"
#include "game/resource/ResourceItemConverter.h"

void QuestFillAnimation::PlayQuestFill(std::shared_ptr<Quests::QuestInfo> quest) {
    if (quest) StartRoutine(Fill(std::move(quest)));
}

engine::Routine QuestFillAnimation::Fill(std::shared_ptr<Quests::QuestInfo> quest) {
    for (const Quests::QuestRequirement& requirement : quest->Requirements()) {
        auto* animator = resourceItemAnimator.Get();
        // Without an anchor the item would have nowhere to fly and would stay where it was made.
        if (resourceItemTemplate && animator && quest->FillAnchor()) {
            if (auto* item = engine::Instantiate<Resource::ResourceItem>(*resourceItemTemplate)) {
                item->DisableCollision();
                // Its pick-up trigger too: the flight is a show, and the player standing where it
                // starts must not collect it back onto the board.
                for (auto* shape : item->GetComponentsInChildren<engine::Collider>(true))
                    shape->SetEnabled(false);
                item->GetTransform().SetPosition(GetTransform().Position());
                item->SetItem(requirement.ItemType(), requirement.ItemLevel());
                animator->SetSceneAnchor(quest->FillAnchor());
                animator->SetupAnimation(item);
            }
        }
        co_await engine::WaitForSeconds{spawnItemDelay};
    }
}
