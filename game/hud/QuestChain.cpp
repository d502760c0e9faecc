/*
 * Moves each quest through two saved lists, done and rewarded, and derives the scene's state from
 * them. CommitShownQuest only writes done; Complete opens and rewards, then writes rewarded;
 * OnStart repeats the opening for each done quest and pays what is still owed. A name in done but
 * not in rewarded therefore marks a quest interrupted between the two. Once past their checks, all
 * three end in Refresh, which reads done again, so changes to that list must come before it.
 */
#include "game/hud/QuestChain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/hud/BoardPanel.h"
#include "game/merge/AutoMerger.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/quests/QuestInfo.h"
#include "game/quests/QuestPreviewDisplay.h"
#include "game/quests/QuestTrigger.h"
#include "game/save/SaveManager.h"
#include "game/scene/SceneHelper.h"

void QuestChain::DeclareManagedSaveValues() {
    Zelk::Save::SaveManager::Declare<QuestChain>("QuestChain")
        .PerObject("done", &QuestChain::done, {DoneSaveKey, true})
        .PerObject("rewarded", &QuestChain::rewarded, {RewardedSaveKey, true});
}

// An unset quest, or one without info, gives an empty name. Holds and LinkOf both refuse that, so
// such a link never counts as done.
std::string QuestChain::NameOf(const QuestChainLink& link) {
    auto* quest = link.quest.Get();
    return quest && quest->Info() ? quest->Info()->Name() : std::string();
}

bool QuestChain::Holds(const std::shared_ptr<Zelk::Save::SaveValueListString>& list,
                       const std::string& name) {
    if (!list || !list->Value() || name.empty()) return false;
    const auto& names = *list->Value();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void QuestChain::Append(const std::shared_ptr<Zelk::Save::SaveValueListString>& list,
                        const std::string& name) {
    // A name already listed is not added twice. Holds is also false for an empty name, so callers
    // must rule that out first, as they do through LinkOf or IsDone.
    if (!list || Holds(list, name)) return;
    // Builds a new vector, so anything sharing the old one sees no change and the value is
    // replaced only through SetValue.
    auto names = list->Value() ? std::make_shared<std::vector<std::string>>(*list->Value())
                               : std::make_shared<std::vector<std::string>>();
    names->push_back(name);
    list->SetValue(names);
}

bool QuestChain::IsDone(const std::string& questName) const {
    return Holds(done, questName);
}

const QuestChainLink* QuestChain::LinkOf(const std::string& questName) const {
    // If two links have the same quest name, the first one wins.
    for (const auto& link : links)
        if (!questName.empty() && NameOf(link) == questName) return &link;
    return nullptr;
}

std::vector<std::string> QuestChain::QuestsDone() const {
    return done && done->Value() ? *done->Value() : std::vector<std::string>();
}

std::vector<std::string> QuestChain::AreasOpened() const {
    // Follows the order of links, not the order in which the quests were done.
    std::vector<std::string> areas;
    for (const auto& link : links)
        if (!link.area.empty() && IsDone(NameOf(link))) areas.push_back(link.area);
    return areas;
}

void QuestChain::OnStart() {
    for (std::size_t i = 0; i < links.size(); ++i)
        if (NameOf(links[i]).empty())
            engine::Log::Error(
                "QuestChain on '{}': links[{}].quest: no quest with a name; the chain stops there",
                GetGameObject().Name(), i);
    // What earlier runs opened stands open again, their rewards given then; a quest whose run ended
    // between its Go and its completion gets its reward now.
    for (const auto& link : links) {
        const std::string name = NameOf(link);
        if (!IsDone(name)) continue;
        Open(link);
        if (!Holds(rewarded, name)) {
            Reward(link);
            Append(rewarded, name);
        }
    }
    Refresh();
}

void QuestChain::CommitShownQuest() {
    auto* panel = display.Get();
    const auto& shown = panel ? panel->CurrentDisplaying() : nullptr;
    if (!shown || !LinkOf(shown->Name())) return;
    Append(done, shown->Name());
    Refresh();
}

void QuestChain::Complete(const std::string& questName) {
    const QuestChainLink* link = LinkOf(questName);
    if (!link) {
        engine::Log::Warning("QuestChain: '{}' is no quest of the chain; nothing opens", questName);
        return;
    }
    // The guard is rewarded, not done: CommitShownQuest may have put the name in done already, and
    // testing that would withhold the reward.
    if (!done || Holds(rewarded, questName)) return;
    Append(done, questName);
    Open(*link);
    Reward(*link);
    Append(rewarded, questName);
    Refresh();
}

void QuestChain::Open(const QuestChainLink& link) {
    // Gates are switched off first, so an object named in both lists ends up active.
    for (const auto& gate : link.closes)
        if (auto* object = gate.Get()) object->SetActive(false);
    for (const auto& part : link.opens)
        if (auto* object = part.Get()) object->SetActive(true);
}

void QuestChain::Reward(const QuestChainLink& link) {
    // Copies, so a later reward of the same data is a new item and the link's data stays as designed.
    if (auto* panel = BoardPanel::Instance())
        for (const auto& item : link.rewardItems)
            if (item) panel->Deliver(std::make_shared<Merge::MergeItemInfo>(item->Level(), item->Type(), 0));
    if (link.tool != ToolType::Undefined)
        if (auto* inventory = toolsInventory.Get()) inventory->AddTool(link.tool);
    if (link.autoMergeSeconds > 0)
        if (auto* merger = Zelk::SceneHelper::GetComponentInScene<Merge::AutoMerger>(false))
            merger->EnableAutoMerge(link.autoMergeSeconds);
}

void QuestChain::Refresh() {
    // Done spots show so and take no one in; the first open quest stands; the rest wait unseen.
    bool openShown = false;
    for (const auto& link : links) {
        auto* quest = link.quest.Get();
        if (!quest) continue;
        engine::GameObject& spot = quest->GetGameObject();
        const bool isDone = IsDone(NameOf(link));
        // With the first of three quests done, the first stands, the second stands and sets
        // openShown, and the third is switched off.
        const bool standing = isDone || !openShown;
        if (!isDone) openShown = true;
        if (spot.ActiveSelf() != standing) spot.SetActive(standing);
        // Enabled equal to isDone is exactly the state to correct: a done quest's trigger still
        // on, or an open quest's still off. Solid colliders are left alone.
        for (auto* collider : spot.GetComponents<engine::Collider>())
            if (collider->isTrigger.Get() && collider->Enabled() == isDone) collider->SetEnabled(!isDone);
        if (auto* marker = link.doneMarker.Get(); marker && marker->ActiveSelf() != isDone)
            marker->SetActive(isDone);
    }
}
