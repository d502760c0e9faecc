// One frame of the full island with the player harvesting: every component of the scene (21
// generators, the player's attack loop, tools, animator and collection, items bursting, braking and
// flying to the board, the live board panel, the HUD), physics and contacts, and animation; no
// drawing. The player is set beside the next generator it can strike whenever it has nothing to
// strike, and the island is loaded afresh (untimed) when every such generator is spent.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/resource/ResourceGenerator.h"

namespace {

struct Island : bench_support::BenchGame {
    PlayerController* player = nullptr;
    Player::PlayerAttackController* attack = nullptr;

    void Load() {
        LoadScene("Island");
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

void IslandFrameHarvesting(benchmark::State& state) {
    Island island;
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
    state.counters["reloads"] = reloads;
    state.counters["spent"] = spent;
}

}  // namespace

BENCHMARK(IslandFrameHarvesting)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
