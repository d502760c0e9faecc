/*
 * Hands a claimed day's items to the board and keeps the reward line current. GiveReward looks the
 * streak up in the table, delivers copies of its items and remembers both items and streak.
 * OnUpdate compares these with the handler's state to choose between telling what arrived and what
 * comes next.
 */
#include "game/hud/DailyRewardGiver.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/hud/BoardPanel.h"
#include "game/idle/DailyRewardHandler.h"
#include "game/merge/MergeItemSpawner.h"

namespace {

Merge::MergeItemSpawner* SceneSpawner() {
    for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
        if (auto* spawner = root->GetComponentInChildren<Merge::MergeItemSpawner>(true)) return spawner;
    return nullptr;
}

}  // namespace

void DailyRewardGiver::GiveReward(Zelk::IdleTime::DailyReward::DailyRewardClaimInfo info) {
    if (!rewardTable) return;
    arrived = rewardTable->ForStreak(info.RewardStreak());
    arrivedStreak = info.RewardStreak();
    auto* panel = BoardPanel::Instance();
    Merge::MergeItemSpawner* spawner = panel ? nullptr : SceneSpawner();
    for (const auto& item : arrived) {
        // The table's own records are shared by later claims of that day, so the board gets
        // copies.
        auto copy = std::make_shared<Merge::MergeItemInfo>(item->Level(), item->Type(), 0);
        // The island's board panel keeps what finds no slot; a board scene of its own has no such
        // queue, and its spawner tells its board-full hook instead.
        if (panel)
            panel->Deliver(copy);
        else if (spawner)
            spawner->SpawnNewMergeItemInFirstAvailableSlot(copy);
    }
    rewardGivenEvent.Invoke();
    // Changes the line at once instead of at the next update.
    OnUpdate();
}

const std::vector<std::shared_ptr<Merge::MergeItemInfo>>& DailyRewardGiver::NextReward() const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::vector<std::shared_ptr<Merge::MergeItemInfo>> nothing;
    auto* daily = handler.Get();
    if (!rewardTable || !daily || !daily->RewardState()) return nothing;
    // A missed day has already put the streak back at 0, so the next claim always reaches one more.
    return rewardTable->ForStreak(daily->RewardState()->CollectStreak() + 1);
}

std::string DailyRewardGiver::Describe(const std::vector<std::shared_ptr<Merge::MergeItemInfo>>& items) {
    std::vector<std::pair<const Merge::MergeItemInfo*, int>> counted;
    for (const auto& item : items) {
        bool found = false;
        // Type and level must both match to count as one kind. Wood L1, Stone L2, Wood L1 gives
        // two entries in order of first appearance, with Wood counted twice.
        for (auto& [kind, count] : counted)
            if (kind->Type() == item->Type() && kind->Level() == item->Level()) {
                ++count;
                found = true;
            }
        if (!found) counted.emplace_back(item.get(), 1);
    }
    std::string text;
    for (const auto& [kind, count] : counted) {
        if (!text.empty()) text += ", ";
        text += fmt::format("{} L{}", ToString(kind->Type()), kind->LevelReadable());
        if (count > 1) text += fmt::format(" x{}", count);
    }
    return text;
}

void DailyRewardGiver::OnUpdate() {
    auto* daily = handler.Get();
    if (!daily || !rewardText.Get()) return;
    // After a claim at streak 3 the line says what arrived while the streak stays 3 and no claim
    // is open. Once one opens, it shows the reward for streak 4. The arrived items aren't saved,
    // so after a restart the line starts with the next reward.
    const bool justClaimed = !arrived.empty() && daily->RewardState() &&
                             daily->RewardState()->CollectStreak() == arrivedStreak && !daily->CanClaim();
    if (justClaimed)
        ShowText("Arrived: " + Describe(arrived));
    else
        ShowText((daily->CanClaim() ? "Today: " : "Next: ") + Describe(NextReward()));
}

void DailyRewardGiver::ShowText(const std::string& text) {
    auto* label = rewardText.Get();
    if (label && label->text != text) label->SetText(text);
}
