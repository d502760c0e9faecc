// One frame of the full island with the player harvesting: every component of the scene (21
// generators, the player's attack loop, tools, animator and collection, items bursting, braking and
// flying to the board, the live board panel, the HUD), physics and contacts, and animation; no
// drawing. The player is set beside the next generator it can strike whenever it has nothing to
// strike, and the island is loaded afresh (untimed) when every such generator is spent.
// A second run times a frame of the character walking: the stick held one way for two seconds at a
// time, round the compass, so the capsule sweeps through trunks, rocks, generators and the shore.
// A third times the island's start headless: the scene loaded (terrain, its collider, dressing, the
// navigation mesh, every component's start) and its first frame stepped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Button.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/MeleeEnemyController.h"
#include "game/hud/BoardPanel.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemManager.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/presentation/IslandTerrain.h"
#include "game/quests/QuestInfo.h"
#include "game/quests/QuestPreviewDisplay.h"
#include "game/quests/QuestTrigger.h"
#include "game/resource/RegrowingGenerator.h"
#include "game/resource/ResourceGenerator.h"

namespace {

struct Island : bench_support::BenchGame {
    PlayerController* player = nullptr;
    Player::PlayerAttackController* attack = nullptr;

    // The shipped island, or a bench island written by the island generator with more copies of it.
    std::string scene = "Island";

    void Load() {
        // The bench islands are not in the game's build list, which only the game's own scenes are in.
        std::vector<std::string> scenes = engine::SceneManager::BuildList();
        if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end() && scene != "Island") {
            scenes.push_back(scene);
            engine::SceneManager::SetBuildList(std::move(scenes));
        }
        // Spent generators grow back on offline timers that outlive the scene, a minute after; a fresh
        // island has them all standing, so their timers go with the island before it is loaded again.
        for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
            if (auto* generator = root->GetComponent<Resource::RegrowingGenerator>())
                Zelk::IdleTime::OfflineTimerManager::DeleteTimer(generator->regrowKey);
        LoadScene(scene);
        player = nullptr;
        for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
            if (!player) player = root->GetComponentInChildren<PlayerController>();
        attack = player ? player->GetComponent<Player::PlayerAttackController>() : nullptr;
        for (int i = 0; i < 10; ++i) Step();
    }
    // Beside the next generator the player may strike; false when none is left.
    bool MoveToNextTarget() {
        auto* inventory = player->GetComponent<Player::PlayerToolsInventory>();
        for (auto* root : engine::SceneManager::ActiveScene().RootObjects()) {
            auto* generator = root->GetComponent<Resource::ResourceGenerator>();
            if (!generator || generator->CurrentHealth() <= 0 ||
                !inventory->HasTool(generator->RequiredAttackTool()))
                continue;
            player->GetTransform().SetPosition(generator->GetTransform().Position() + glm::vec3(0, 0, -1.3f));
            return true;
        }
        return false;
    }
};

// The bench islands the generator writes (tools/island/generate-island-scene.py --scale N), by N.
std::string IslandScene(std::int64_t copies) {
    return copies == 1 ? "Island" : "Scenes/Bench/IslandX" + std::to_string(copies);
}

void IslandFrameHarvesting(benchmark::State& state) {
    Island island;
    island.scene = IslandScene(state.range(0));
    island.Load();
    if (!island.player || !island.attack) {
        state.SkipWithError("the island has no player");
        return;
    }
    int reloads = 0;
    for (auto _ : state) {
        if (!island.attack->CurrentTarget()) {
            state.PauseTiming();
            if (!island.MoveToNextTarget()) {
                island.Load();
                ++reloads;
                island.MoveToNextTarget();
            }
            // Two fixed steps let the area of influence find the new target.
            island.Step();
            island.Step();
            state.ResumeTiming();
        }
        island.Step();
    }
    int spent = 0;
    for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
        if (auto* generator = root->GetComponent<Resource::ResourceGenerator>())
            spent += generator->HasBeenDepleted();
    int generators = 0;
    for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
        generators += root->GetComponent<Resource::ResourceGenerator>() != nullptr;
    state.counters["reloads"] = reloads;
    state.counters["spent"] = spent;
    state.counters["generators"] = generators;
    // Seconds of a frame for each generator on the island.
    state.counters["perGenerator"] = benchmark::Counter(
        generators, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void IslandFrameWalking(benchmark::State& state) {
    Island island;
    island.Load();
    if (!island.player) {
        state.SkipWithError("the island has no player");
        return;
    }
    constexpr engine::KeyCode kWays[] = {engine::KeyCode::W, engine::KeyCode::D, engine::KeyCode::S,
                                         engine::KeyCode::A};
    constexpr int kFramesAWay = 120;  // 2 s at 60 frames a second
    int frame = 0;
    std::size_t way = 0;
    float walked = 0.0f;  // world units, the path's length
    engine::InputFeed::PressKey(kWays[way]);
    for (auto _ : state) {
        if (++frame % kFramesAWay == 0) {
            state.PauseTiming();
            engine::InputFeed::ReleaseKey(kWays[way]);
            way = (way + 1) % std::size(kWays);
            engine::InputFeed::PressKey(kWays[way]);
            state.ResumeTiming();
        }
        const glm::vec3 before = island.player->GetTransform().Position();
        island.Step();
        walked += glm::length(island.player->GetTransform().Position() - before);
    }
    engine::InputFeed::ReleaseKey(kWays[way]);
    state.counters["metresAFrame"] = walked / static_cast<float>(std::max(frame, 1));
}

void IslandStart(benchmark::State& state) {
    Island island;
    double terrainMilliseconds = 0.0;
    for (auto _ : state) {
        if (!island.LoadScene("Island")) {
            state.SkipWithError("the island did not load");
            return;
        }
        island.Step();
        if (const auto* terrain = IslandTerrain::Instance())
            terrainMilliseconds += terrain->LastBuildMilliseconds();
    }
    state.counters["terrainMs"] = benchmark::Counter(terrainMilliseconds, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(IslandStart)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(IslandFrameWalking)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(IslandFrameHarvesting)
    ->ArgName("copies")
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A frame of the island with a quest completing every half second: the board given the campfire's
// items, the go button pressed, the items leaving the board and flying to the spot, the coins
// bursting to the board button and the completion 1.5 s later, on top of the idle island.
namespace {

void IslandFrameQuestCompleting(benchmark::State& state) {
    Island island;
    island.Load();
    Quests::QuestPreviewDisplay* display = nullptr;
    BoardPanel* board = nullptr;
    std::shared_ptr<Quests::QuestInfo> campfire;
    for (auto* root : engine::SceneManager::ActiveScene().RootObjects()) {
        if (!display) display = root->GetComponentInChildren<Quests::QuestPreviewDisplay>(true);
        if (!board) board = root->GetComponentInChildren<BoardPanel>(true);
        if (auto* spot = root->GetComponent<Quests::QuestTrigger>(); spot && !campfire)
            campfire = spot->Info();
    }
    if (!display || !board || !campfire || !display->goButton) {
        state.SkipWithError("the island has no quest panel or quest");
        return;
    }
    display->ShowQuest(campfire);
    int completions = 0;
    const auto told = campfire->OnCompletion().AddListener([&completions] { ++completions; });
    constexpr int kFramesAPress = 30;  // 0.5 s at 60 frames a second
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesAPress == 0) {
            state.PauseTiming();
            for (const Quests::QuestRequirement& requirement : campfire->Requirements())
                board->Deliver(std::make_shared<Merge::MergeItemInfo>(requirement.ItemLevel(),
                                                                      requirement.ItemType(), 0));
            display->goButton.Get()->Press();
            state.ResumeTiming();
        }
        island.Step();
    }
    campfire->OnCompletion().RemoveListener(told);
    state.counters["completions"] = completions;
    state.counters["items"] = static_cast<double>(Merge::MergeItemManager::ActiveMergeItems().size());
}

}  // namespace

// A frame of the camp's brutes chasing the player and the pet following: the player is led round a
// 4 m circle through the camp at 2 m/s, inside every enemy's aggro range, its health topped up
// (untimed) so the chase never ends; the crowd, the enemies' animators and the bars all run.
namespace {

void IslandFrameCampChasing(benchmark::State& state) {
    Island island;
    island.Load();
    EnemyManager* camp = EnemyManager::Instance();
    if (!island.player || !camp || camp->EnemiesInLevel().empty()) {
        state.SkipWithError("the island has no player or no camp");
        return;
    }
    glm::vec3 centre(0.0f);
    for (const auto& enemy : camp->EnemiesInLevel()) centre += enemy->GetTransform().Position();
    centre /= static_cast<float>(camp->EnemiesInLevel().size());
    constexpr float kRadius = 4.0f;                  // metres
    constexpr float kStep = 2.0f / 60.0f / kRadius;  // radians a frame: 2 m/s along the circle
    float angle = 0.0f;
    int frames = 0;
    float moving = 0.0f;  // enemies walking, summed over the frames
    for (auto _ : state) {
        angle += kStep;
        island.player->GetTransform().SetPosition(centre +
                                                  kRadius * glm::vec3(std::cos(angle), 0, std::sin(angle)));
        if (island.player->CurrentHealth() < 5) {
            state.PauseTiming();
            island.player->SetHealth(island.player->MaxHealth());
            state.ResumeTiming();
        }
        island.Step();
        ++frames;
        for (const auto& enemy : camp->EnemiesInLevel())
            if (auto* agent = enemy->agent.Get())
                moving += glm::length(agent->Velocity()) > 0.1f ? 1.0f : 0.0f;
    }
    state.counters["enemies"] = static_cast<double>(camp->EnemiesInLevel().size());
    state.counters["walkingAFrame"] = moving / static_cast<float>(std::max(frames, 1));
}

}  // namespace

BENCHMARK(IslandFrameQuestCompleting)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(IslandFrameCampChasing)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
