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
class QuestPreviewDisplay;
class QuestTrigger;
}  // namespace Quests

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
//
// A quest counts as done from the press of Go that takes its items off the board (CommitShownQuest),
// so the save that holds the board without them holds the quest done; the opening and the reward
// follow at its completion hook, 1.5 s later (Complete). A run ended in between gives the reward at
// the next start.
class QuestChain : public engine::Behaviour {
public:
    static constexpr const char* DoneSaveKey = "QuestChainDoneSaveKey";

    static constexpr const char* RewardedSaveKey = "QuestChainRewardedSaveKey";

    std::vector<QuestChainLink> links;
    engine::Ref<Player::PlayerToolsInventory> toolsInventory;
    engine::Ref<Quests::QuestPreviewDisplay> display;  // the panel whose Go press commits its quest
    // Filled by the save manager: the names of the quests done, in the order they were, and of those
    // whose opening and reward have been given.
    std::shared_ptr<Zelk::Save::SaveValueListString> done;
    std::shared_ptr<Zelk::Save::SaveValueListString> rewarded;

    // From the panel's Go press, right after the quest's items left the board.
    void CommitShownQuest();
    // From a quest's completion hook, with its name: done (if it was not yet) and opened and rewarded.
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
    static bool Holds(const std::shared_ptr<Zelk::Save::SaveValueListString>& list, const std::string& name);
    static void Append(const std::shared_ptr<Zelk::Save::SaveValueListString>& list, const std::string& name);
    const QuestChainLink* LinkOf(const std::string& questName) const;
    void Open(const QuestChainLink& link);
    void Reward(const QuestChainLink& link);
    void Refresh();
};
