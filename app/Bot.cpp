#include "app/Bot.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "app/RunSummary.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "game/combat/EnemyController.h"
#include "game/hud/BoardPanel.h"
#include "game/idle/DailyRewardHandler.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemManager.h"
#include "game/merge/MergeItemMovement.h"
#include "game/merge/MergeResultCalculator.h"
#include "game/merge/MergeSlot.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/player/ToolPickup.h"
#include "game/quests/QuestBoardLink.h"
#include "game/quests/QuestInfo.h"
#include "game/quests/QuestTrigger.h"
#include "game/resource/PlayerCollectResourceItem.h"
#include "game/resource/ResourceGenerator.h"
#include "game/resource/ResourceItem.h"
#include "game/scene/SceneHelper.h"
#include "game/services/Dialog.h"

namespace {

// Frames of 1/60 s.
constexpr int DecideEvery = 15;         // a new errand is looked for this often while walking
constexpr int StuckFrames = 150;        // no step closer for this long: the target is out of reach
constexpr int AvoidFrames = 1800;       // a target given up on is left alone this long
constexpr int StrikeFrames = 900;       // the longest a generator is worked at before giving up
constexpr int BoardEvery = 2700;        // the board is looked at after this much island time at most
constexpr int ItemsForABoardVisit = 6;  // or once this many items were collected since the last look
constexpr float ItemReach = 18.0f;      // metres: items further off are left for later
constexpr float StrikeDistance = 1.6f;  // metres from a generator's centre where the player strikes
constexpr float FightReach = 10.0f;     // metres: enemies nearer than this are fought, with the sword

engine::GameObject* ThePlayer() {
    return engine::GameObject::FindWithTag("Player");
}

template <class T>
std::vector<T*> Live() {
    std::vector<T*> found;
    for (T* component : Zelk::SceneHelper::GetComponentsInScene<T>(false))
        if (component->GetGameObject().ActiveInHierarchy() && !component->GetGameObject().IsPendingDestroy())
            found.push_back(component);
    return found;
}

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

glm::vec2 OnScreen(const glm::vec3& world) {
    auto* camera = engine::Camera::Main();
    if (!camera) return glm::vec2(-1.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

bool Claimable() {
    for (auto* handler : Live<Zelk::IdleTime::DailyReward::DailyRewardHandler>())
        if (handler->HasInitialized() && handler->CanClaim()) return true;
    return false;
}

int ItemsOnBoard() {
    int count = 0;
    for (const auto& ref : Merge::MergeItemManager::ActiveMergeItems())
        if (auto* item = ref.Get(); item && !item->GetGameObject().IsPendingDestroy()) ++count;
    return count;
}

}  // namespace

Bot::Bot(std::uint64_t seed) : random(seed) {
    Resource::ResourceGenerator::HealthDepletedAction.Add(
        [this](Resource::ResourceGenerator*) { ++harvested; });
}

nlohmann::ordered_json Bot::Report() const {
    return {{"harvested", harvested},    {"collected", collected},     {"merges", merges}, {"claims", claims},
            {"quests", questsCompleted}, {"boardVisits", boardVisits}, {"gaveUp", gaveUp}};
}

// ---- the pointer ----

void Bot::Tap(const glm::vec2& at) {
    pointer.push_back({PointerStep::Kind::Press, at});
    pointer.push_back({PointerStep::Kind::Release, at});
}

void Bot::Drag(const glm::vec2& from, const glm::vec2& to, int frames) {
    pointer.push_back({PointerStep::Kind::Press, from});
    for (int i = 1; i < frames; ++i)
        pointer.push_back({PointerStep::Kind::Move, from + (to - from) * (static_cast<float>(i) / frames)});
    pointer.push_back({PointerStep::Kind::Release, to});
}

void Bot::Wait(int frames) {
    for (int i = 0; i < frames; ++i) pointer.push_back({PointerStep::Kind::Wait, {}});
}

void Bot::RunPointer() {
    const PointerStep step = pointer.front();
    pointer.pop_front();
    switch (step.kind) {
        case PointerStep::Kind::Press:
            engine::InputFeed::SetMouse(step.at);
            engine::InputFeed::PressMouseButton(0);
            break;
        case PointerStep::Kind::Move:
            engine::InputFeed::SetMouse(step.at);
            break;
        case PointerStep::Kind::Release:
            engine::InputFeed::SetMouse(step.at);
            engine::InputFeed::ReleaseMouseButton(0);
            break;
        case PointerStep::Kind::Wait:
            break;
    }
}

std::optional<glm::vec2> Bot::Reachable(const nlohmann::ordered_json& ui, const std::string& name) {
    for (const auto& entry : ui) {
        if (entry["name"] != name || !entry["visible"].get<bool>() || !entry["interactable"].get<bool>())
            continue;
        const auto& rect = entry["rect"];
        return glm::vec2(rect[0].get<float>() + rect[2].get<float>() / 2,
                         rect[1].get<float>() + rect[3].get<float>() / 2);
    }
    return std::nullopt;
}

// ---- each frame ----

void Bot::BeforeFrame(int frame) {
    if (!pointer.empty()) {
        RunPointer();
        return;
    }
    if (AnswerDialog()) return;
    auto* panel = BoardPanel::Instance();
    if (panel && panel->IsOpen()) {
        if (boardOpenedAt < 0) {
            boardOpenedAt = frame;
            ++boardVisits;
            claimTried = false;
            boardIdleFrames = 0;
        }
        StopWalking();
        OnBoard();
        return;
    }
    if (boardOpenedAt >= 0) {
        boardOpenedAt = -1;
        lastBoardVisit = frame;
        collectedAtVisit = collected;
    }
    OnIsland(frame);
}

bool Bot::AnswerDialog() {
    auto shown = Zelk::NativeDialog::Dialog::Shown();
    if (!shown) return false;
    StopWalking();
    const Zelk::NativeDialog::NativeDialogEditor::ShownButton* choice = nullptr;
    for (const auto& button : shown->buttons)
        if (!choice || button.text == "Accept") choice = &button;
    if (choice) {
        Tap(glm::vec2(choice->rect.x + choice->rect.width / 2, choice->rect.y + choice->rect.height / 2));
        Wait(20);
    }
    return true;
}

// ---- on the board ----

bool Bot::MergeAPair() {
    std::vector<Merge::MergeItem*> idle;
    for (const auto& ref : Merge::MergeItemManager::ActiveMergeItems()) {
        auto* item = ref.Get();
        if (!item || !item->MergeItemInfo() || !item->Slot() || item->GetGameObject().IsPendingDestroy())
            continue;
        if (item->IsDragging() || item->IsInPendingMerge()) continue;
        if (auto* movement = item->MergeItemMovement(); movement && movement->InAutoMoveMode()) continue;
        idle.push_back(item);
    }
    std::shuffle(idle.begin(), idle.end(), random);
    // What the open quests ask for is kept back: a pair is merged only when as many of its kind stay.
    std::map<std::pair<int, int>, int> asked, held;
    for (auto* trigger : Live<Quests::QuestTrigger>()) {
        auto* progress = trigger->GetComponent<Quests::QuestProgress>();
        if (!trigger->Info() || (progress && progress->Completions() > 0)) continue;
        for (const auto& requirement : trigger->Info()->Requirements())
            ++asked[{static_cast<int>(requirement.ItemType()), requirement.ItemLevel()}];
    }
    for (auto* item : idle) ++held[{static_cast<int>(item->MergeItemInfo()->Type()), item->Level()}];
    for (std::size_t i = 0; i < idle.size(); ++i)
        for (std::size_t j = i + 1; j < idle.size(); ++j) {
            const std::pair<int, int> kind{static_cast<int>(idle[i]->MergeItemInfo()->Type()),
                                           idle[i]->Level()};
            if (held[kind] - 2 < asked[kind]) continue;
            bool can = false;
            try {
                can = Merge::MergeResultCalculator::CanMerge(*idle[i]->MergeItemInfo(),
                                                             *idle[j]->MergeItemInfo());
            } catch (const std::exception&) {
                can = false;  // an item the data cannot show is left where it is
            }
            if (!can) continue;
            lastItemsOnBoard = ItemsOnBoard();
            Drag(OnScreen(idle[i]->Slot()->ItemHolderTransform().Position()),
                 OnScreen(idle[j]->Slot()->ItemHolderTransform().Position()), 12);
            Wait(40);
            return true;
        }
    return false;
}

void Bot::OnBoard() {
    if (lastItemsOnBoard >= 0) {
        // The last drag ended a while ago: one item fewer is one merge.
        if (ItemsOnBoard() == lastItemsOnBoard - 1) ++merges;
        lastItemsOnBoard = -1;
    }
    const auto ui = UiSummary();
    if (auto close = Reachable(ui, "Close")) {
        // An item's card or the daily panel is open; a ready claim is taken first.
        if (auto claim = Reachable(ui, "Claim Button"); claim && Claimable()) {
            Tap(*claim);
            Wait(60);
            ++claims;
            return;
        }
        Tap(*close);
        Wait(20);
        return;
    }
    if (!claimTried && Claimable()) {
        claimTried = true;
        if (auto daily = Reachable(ui, "Daily Button")) {
            Tap(*daily);
            Wait(20);
            return;
        }
    }
    if (MergeAPair()) return;
    // Nothing left to merge: a moment for what is still flying in, then back to the island.
    if (++boardIdleFrames < 30) return;
    if (auto back = Reachable(ui, "Back Button")) {
        Tap(*back);
        Wait(20);
    }
}

// ---- on the island ----

bool Bot::BoardIsDue(int frame) const {
    if (!BoardPanel::Instance()) return false;
    // The scene-wide look for a ready claim last, as it is the dearest.
    return frame - lastBoardVisit >= BoardEvery || collected - collectedAtVisit >= ItemsForABoardVisit ||
           (frame - lastBoardVisit >= 300 && Claimable());
}

void Bot::WatchCollector() {
    auto collectors = Live<Player::PlayerCollectResourceItem>();
    if (collectors.empty() || watchedCollector.Get() == collectors.front()) return;
    watchedCollector = collectors.front();
    collectors.front()->collectItemEvent.AddListener([this](Resource::ResourceItem*) { ++collected; });
}

void Bot::OnIsland(int frame) {
    auto* player = ThePlayer();
    if (!player) return;
    WatchCollector();
    if (BoardIsDue(frame) && errand != Errand::Generator) {
        const auto ui = UiSummary();
        if (auto button = Reachable(ui, "Board Button")) {
            StopWalking();
            Tap(*button);
            Wait(30);
            return;
        }
    }
    if (errand == Errand::None || (frame - errandStarted) % DecideEvery == 0) ChooseErrand(frame);
    Walk(frame);
}

void Bot::ChooseErrand(int frame) {
    auto* player = ThePlayer();
    if (!player) return;
    const glm::vec3 at = player->GetTransform().Position();
    // Working at a generator goes on until it is spent or takes too long.
    if (errand == Errand::Generator) {
        if (!StrikingDone() && frame - errandStarted < StrikeFrames) return;
        if (StrikingDone()) errand = Errand::None;
    }
    auto avoided = [&](const std::string& name) {
        auto found = avoidUntil.find(name);
        return found != avoidUntil.end() && found->second > frame;
    };
    struct Choice {
        Errand errand = Errand::None;
        glm::vec3 point{0.0f};
        std::string name;
        float reach = 0.5f;
        float cost = std::numeric_limits<float>::max();
        Resource::ResourceGenerator* generator = nullptr;  // the one to work at, for a generator errand
    } best;
    auto offer = [&](Errand kind, const glm::vec3& point, const std::string& name, float reach, float cost,
                     Resource::ResourceGenerator* generator = nullptr) {
        if (avoided(name) || cost >= best.cost) return;
        best = {kind, point, name, reach, cost, generator};
    };
    for (auto* trigger : Live<Quests::QuestTrigger>()) {
        const auto& info = trigger->Info();
        auto* progress = trigger->GetComponent<Quests::QuestProgress>();
        if (!info || (progress && progress->Completions() > 0) || !info->AllRequirementsPresent()) continue;
        // A quest that can be completed comes before everything but a tool: it is what the items are for.
        offer(Errand::Quest, trigger->GetTransform().Position(), "quest " + info->Name(), 0.6f,
              Flat(at, trigger->GetTransform().Position()) * 0.4f);
    }
    auto* inventory = player->GetComponent<Player::PlayerToolsInventory>();
    for (auto* pickup : Live<Player::ToolPickup>())
        offer(Errand::Tool, pickup->GetTransform().Position(), pickup->GetGameObject().Name(), 0.4f,
              Flat(at, pickup->GetTransform().Position()) * 0.5f);  // tools first: they open more
    for (auto* item : Live<Resource::ResourceItem>()) {
        if (item->IsCollected()) continue;
        const float away = Flat(at, item->GetTransform().Position());
        if (away > ItemReach) continue;
        offer(Errand::Item, item->GetTransform().Position(),
              "item " + std::to_string(item->GetGameObject().InstanceId()), 0.3f, away * 0.8f);
    }
    // With the sword, an enemy close by is met: the player strikes what stands in reach by itself.
    if (inventory && inventory->HasTool(ToolType::Sword))
        for (auto* enemy : Live<EnemyController>()) {
            if (enemy->HasBeenDepleted()) continue;
            const float away = Flat(at, enemy->GetTransform().Position());
            if (away > FightReach) continue;
            offer(Errand::Fight, enemy->GetTransform().Position(),
                  "enemy " + std::to_string(enemy->GetGameObject().InstanceId()), 1.2f, away * 0.2f);
        }
    for (auto* generator : Live<Resource::ResourceGenerator>()) {
        if (generator->HasBeenDepleted()) continue;
        if (inventory && !inventory->HasTool(generator->RequiredAttackTool())) continue;
        const glm::vec3 spot = generator->GetTransform().Position();
        offer(Errand::Generator, spot,
              generator->GetGameObject().Name() + std::to_string(generator->GetGameObject().InstanceId()),
              StrikeDistance, Flat(at, spot) + 3.0f, generator);
    }
    if (best.errand == Errand::None) {
        // Nothing in reach: a short walk somewhere, so the view and what is near change.
        std::uniform_real_distribution<float> around(-8.0f, 8.0f);
        best = {Errand::Wander, at + glm::vec3(around(random), 0.0f, around(random)), "wander", 0.8f, 0.0f,
                nullptr};
    }
    if (best.errand == errand && best.name == targetName) return;  // still the best: carry on
    errand = best.errand;
    target = best.point;
    targetName = best.name;
    targetGenerator = best.generator;
    arriveWithin = best.reach;
    errandStarted = frame;
    lastProgressFrame = frame;
    questArrival = -1;
    bestDistance = std::numeric_limits<float>::max();
    corners.clear();
    engine::NavMeshPath path;
    if (engine::NavMesh::HasNavMesh() && engine::NavMesh::CalculatePath(at, target, path))
        for (std::size_t i = 1; i < path.corners.size(); ++i) corners.push_back(path.corners[i]);
}

bool Bot::StrikingDone() const {
    const auto* generator = targetGenerator.Get();
    return !generator || generator->HasBeenDepleted();
}

void Bot::GiveUp(int frame) {
    avoidUntil[targetName] = frame + AvoidFrames;
    ++gaveUp;
    errand = Errand::None;
    StopWalking();
}

void Bot::Steer(const glm::vec2& direction) {
    // A gamepad's left stick rather than a hand on the screen's joystick: its moves are input events,
    // so a recording of the bot's run (--record) holds its walking too.
    if (!padConnected) {
        engine::InputFeed::ConnectGamepad(GamepadId);
        padConnected = true;
    }
    if (direction == steering) return;
    steering = direction;
    engine::InputFeed::SetGamepadAxis(GamepadId, engine::GamepadAxis::LeftX, direction.x);
    engine::InputFeed::SetGamepadAxis(GamepadId, engine::GamepadAxis::LeftY, direction.y);
}

void Bot::Walk(int frame) {
    auto* player = ThePlayer();
    if (!player || errand == Errand::None) return;
    const glm::vec3 at = player->GetTransform().Position();
    const float away = Flat(at, target);
    if (away + 0.05f < bestDistance) {
        bestDistance = away;
        lastProgressFrame = frame;
    }
    if (errand == Errand::Quest && away <= arriveWithin + 1.0f) {
        // In the spot: its panel slides in (a moment to settle, so the press and the release meet the
        // same button), and Go hands the items over.
        StopWalking();
        if (questArrival < 0) questArrival = frame;
        if (frame - questArrival < 45) return;
        if (auto go = Reachable(UiSummary(), "Go Button")) {
            questArrival = -1;
            Tap(*go);
            Wait(150);  // the items' flight and the completion 1.5 s after
            ++questsCompleted;
            avoidUntil[targetName] = frame + AvoidFrames;
            errand = Errand::None;
            return;
        }
        if (frame - questArrival > 240) {
            questArrival = -1;
            GiveUp(frame);
        }
        if (away <= arriveWithin) return;
    }
    if (away <= arriveWithin) {
        StopWalking();
        if (errand != Errand::Generator) errand = Errand::None;
        if (errand == Errand::Generator && frame - lastProgressFrame > StrikeFrames) GiveUp(frame);
        return;
    }
    if (frame - lastProgressFrame > StuckFrames) {
        GiveUp(frame);
        return;
    }
    glm::vec3 next = target;
    while (!corners.empty() && Flat(at, corners.front()) < 0.4f) corners.erase(corners.begin());
    if (!corners.empty()) next = corners.front();
    const glm::vec2 toward(next.x - at.x, next.z - at.z);
    // The stick's y is the world's z, as the camera looks along it.
    if (glm::length(toward) > 1e-3f) Steer(glm::normalize(toward));
}

void Bot::StopWalking() {
    if (padConnected) Steer(glm::vec2(0.0f));
}
