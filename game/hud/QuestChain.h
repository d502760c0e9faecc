#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/GameEnums.h"
#include "game/merge/MergeItemInfo.h"
#include "game/save/SaveValueTypes.h"

namespace engine {
class GameObject;
}
namespace Player {
class PlayerToolsInventory;
}
namespace Quests {
class QuestTrigger;
}

// One quest of the island's chain and what completing it opens.
struct QuestChainLink {
    engine::Ref<Quests::QuestTrigger> quest;
    engine::Ref<engine::GameObject> doneMarker;           // shown on the spot once the quest is done
    std::string area;                                     // the name of the part of the island it opens
    std::vector<engine::Ref<engine::GameObject>> opens;   // switched on: what lies behind the gate
    std::vector<engine::Ref<engine::GameObject>> closes;  // switched off: the gate
    std::vector<std::shared_ptr<Merge::MergeItemInfo>> rewardItems;  // delivered to the board once
    ToolType tool = ToolType::Undefined;                             // given once (kept as a found tool)
    int autoMergeSeconds = 0;  // a boost of the board's auto-merge, once
};

// The island's quests as a chain, kept between runs (a declared save value of the game's own; the
// quests themselves keep nothing): only the first quest not yet done stands open, the ones after it
// wait unseen, and a done quest's spot shows that it is done and can no longer be entered. Completing
// one opens what it opens (a gate and the part of the island behind it), gives its reward once (items
// on the board, a tool, an auto-merge boost) and raises the next quest's spot. On a later start the
// opened parts are open again, without the rewards.
class QuestChain : public engine::Behaviour {
public:
    static constexpr const char* DoneSaveKey = "QuestChainDoneSaveKey";

    std::vector<QuestChainLink> links;
    engine::Ref<Player::PlayerToolsInventory> toolsInventory;
    // Filled by the save manager: the names of the quests done, in the order they were.
    std::shared_ptr<Zelk::Save::SaveValueListString> done;

    // From a quest's completion hook, with its name.
    void Complete(const std::string& questName);
    bool IsDone(const std::string& questName) const;
    // The quests done, the parts of the island opened and the tools owned, for the run's summary.
    std::vector<std::string> QuestsDone() const;
    std::vector<std::string> AreasOpened() const;

    static void DeclareManagedSaveValues();

protected:
    void OnStart() override;

private:
    static std::string NameOf(const QuestChainLink& link);
    void Open(const QuestChainLink& link);
    void Reward(const QuestChainLink& link);
    void Refresh();
};
