/*
 * Builds the end-of-run summary as ordered JSON and writes it to a file. BuildRunSummary puts the
 * run's facts first, then calls each row of the section table in turn, then adds the members that
 * appear only when they have something to say. The section functions take no arguments: they read
 * the live scene and the game's managers at the moment of the call, so they have to run while
 * those still hold the state to be reported. The writer takes either the facts or a finished
 * object, which lets a caller add members in between.
 */
#include "app/RunSummary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "app/PlatformServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "game/hud/DailyRewardGiver.h"
#include "game/idle/DailyRewardHandler.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemManager.h"
#include "game/player/ToolPickup.h"

namespace {

using Section = std::function<nlohmann::ordered_json()>;

// In the order they appear in the file.
const std::vector<std::pair<const char*, Section>>& Sections() {
    // Built once, on the first call. The row order is the member order in the file, and each name
    // must be unique, since a repeated one would overwrite the earlier member.
    static const std::vector<std::pair<const char*, Section>> sections = {
        {"board", BoardSummary},
        {"ui", UiSummary},
        {"player", PlayerSummary},
        {"generators", GeneratorsSummary},
        {"resourceItems", ResourceItemsSummary},
        {"dailyReward", DailyRewardSummary},
        {"toolPickups", ToolPickupsSummary},
        {"camera", CameraSummary},
        {"targetIndicator", TargetIndicatorSummary},
        {"quests", QuestsSummary},
    };
    return sections;
}

}  // namespace

nlohmann::ordered_json BuildRunSummary(const RunFacts& facts) {
    // ordered_json keeps members in the order they are first assigned, so the order of the
    // statements below is the order in the file; the plain json type would sort them by name.
    nlohmann::ordered_json summary = nlohmann::ordered_json::object();
    summary["scene"] = facts.scene;
    summary["frames"] = facts.frames;
    // A braced list becomes a JSON array here because its elements are numbers; the render member
    // below becomes an object because each of its elements is a pair starting with a string.
    summary["screen"] = {engine::Screen::Width(), engine::Screen::Height()};
    for (const auto& [name, section] : Sections()) summary[name] = section();
    // Only while an offline timer runs, so a run without one reads as it always has.
    if (auto timers = OfflineTimersSummary()) summary["offlineTimers"] = *timers;
    // Only while a dialog is open, so a script can answer it.
    if (auto dialog = DialogSummary()) summary["dialog"] = *dialog;
    if (facts.render)
        summary["render"] = {{"drawCalls", facts.render->drawCalls},
                             {"programs", facts.render->programs},
                             {"triangles", facts.render->triangles}};
    // Last of the members set here; EndRun appends "stateHash" after it.
    if (facts.bot) summary["bot"] = *facts.bot;
    return summary;
}

// Builds and writes in one step, so the file holds just what BuildRunSummary gives, without the
// "stateHash" that EndRun adds.
bool WriteRunSummary(const std::string& path, const RunFacts& facts, std::string& error) {
    return WriteRunSummary(path, BuildRunSummary(facts), error);
}

bool WriteRunSummary(const std::string& path, const nlohmann::ordered_json& summary, std::string& error) {
    // The text is complete before the file is opened, because opening truncates whatever the path
    // held.
    std::string text = summary.dump(2) + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    out << text;
    // The stream buffers, so a full disk may show only when the data is pushed out. Without the
    // flush that would happen in the destructor, after the check below had already passed.
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<nlohmann::ordered_json> OfflineTimersSummary() {
    nlohmann::ordered_json timers = nlohmann::ordered_json::object();
    // Rounds to the millisecond: 12.34567 becomes 12345.67, then 12346, then 12.346.
    for (const auto& [key, timer] : Zelk::IdleTime::OfflineTimerManager::GetActiveTimers())
        timers[key] = std::round(timer->TimeRemaining() * 1000.0) / 1000.0;
    // Nothing rather than an empty object, which is how BuildRunSummary knows to leave the member
    // out.
    if (timers.empty()) return std::nullopt;
    return timers;
}

nlohmann::ordered_json BoardSummary() {
    std::vector<std::pair<int, nlohmann::ordered_json>> items;
    for (const auto& ref : Merge::MergeItemManager::ActiveMergeItems()) {
        auto* item = ref.Get();
        // The same filter as DescribeBoard in RunReport.cpp; keep the two alike, or the printed
        // board and the summary will disagree.
        if (!item || !item->MergeItemInfo() || item->GetGameObject().IsPendingDestroy()) continue;
        const auto& info = *item->MergeItemInfo();
        nlohmann::ordered_json entry;
        entry["type"] = std::string(ToString(info.Type()));
        entry["level"] = info.Level();
        entry["slotId"] = info.SlotId();
        items.emplace_back(info.SlotId(), std::move(entry));
    }
    // Compares the slot only, never the JSON entries; being stable, it leaves items with equal
    // slots in the manager's order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    nlohmann::ordered_json board = nlohmann::ordered_json::array();
    for (auto& [slot, entry] : items) board.push_back(std::move(entry));
    return board;
}

nlohmann::ordered_json DailyRewardSummary() {
    using Zelk::IdleTime::DailyReward::DailyRewardHandler;
    // Handlers and givers are gathered over all roots before they are matched, since a giver may
    // sit under a different root from its handler.
    std::vector<DailyRewardHandler*> handlers;
    std::vector<DailyRewardGiver*> givers;
    for (auto* root : engine::SceneManager::ActiveScene().RootObjects()) {
        for (auto* handler : root->GetComponentsInChildren<DailyRewardHandler>(true))
            handlers.push_back(handler);
        for (auto* giver : root->GetComponentsInChildren<DailyRewardGiver>(true)) givers.push_back(giver);
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (auto* handler : handlers) {
        nlohmann::ordered_json entry;
        entry["saveKey"] = handler->SaveKey();
        // A handler without a reward state yet reports a streak of 0.
        entry["streak"] = handler->RewardState() ? handler->RewardState()->CollectStreak() : 0;
        entry["claimable"] = handler->CanClaim();
        auto reward = nlohmann::ordered_json::array();
        for (auto* giver : givers) {
            // Givers are matched by the handler they point to. Several givers on one handler add
            // to the same reward list, and a handler with none keeps an empty array.
            if (giver->handler.Get() != handler) continue;
            for (const auto& item : giver->NextReward())
                reward.push_back({{"type", std::string(ToString(item->Type()))}, {"level", item->Level()}});
        }
        entry["reward"] = reward;
        out.push_back(std::move(entry));
    }
    return out;
}

nlohmann::ordered_json ToolPickupsSummary() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
        for (auto* pickup : root->GetComponentsInChildren<Player::ToolPickup>(true)) {
            // A pickup that is inactive or about to be destroyed is no longer there to be found,
            // so it is not listed.
            if (pickup->GetGameObject().IsPendingDestroy() || !pickup->GetGameObject().ActiveInHierarchy())
                continue;
            const glm::vec3 at = pickup->GetTransform().Position();
            out.push_back({{"tool", std::string(ToString(pickup->tool))}, {"position", {at.x, at.y, at.z}}});
        }
    return out;
}
