// The shipped merge board (63 slots) with every slot filled from the save: its start, the first
// frame after the scene loads, in which the board restores every item; and one frame of play with a
// drag in progress (the item following the pointer, the slot under it looked up for the highlight)
// while the auto-merge boost ticks every frame, scanning the board for a pair.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/Camera.h"
#include "game/merge/AutoMerger.h"
#include "game/merge/MergeItemManager.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"

namespace {

constexpr int BoardSlots = 63;
constexpr double Frame = 1.0 / 60.0;

// 63 items over the eleven types and their first four levels, one in every slot.
std::string FullBoard() {
    std::string text = "[";
    for (int slot = 0; slot < BoardSlots; ++slot) {
        if (slot > 0) text += ",";
        text += "{\"level\":" + std::to_string((slot / 11) % 4) +
                ",\"type\":" + std::to_string(1 + slot % 11) + ",\"slotId\":" + std::to_string(slot) + "}";
    }
    return text + "]";
}

// The game on a memory store holding a full board.
struct Game : bench_support::BenchGame {
    Game() : BenchGame(FullBoardStore()) {}

    static std::unique_ptr<engine::MemoryPreferenceStore> FullBoardStore() {
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        store->SetString(Merge::MergeItemManager::MergeItemInfosSaveKey, FullBoard());
        return store;
    }

    void LoadBoard() { LoadScene("Board"); }
};

std::size_t ItemsOnBoard() {
    std::size_t count = 0;
    for (const auto& item : Merge::MergeItemManager::ActiveMergeItems()) count += static_cast<bool>(item);
    return count;
}

void BoardStart(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        game.LoadBoard();
        state.ResumeTiming();
        game.Step();
    }
    if (ItemsOnBoard() != BoardSlots) state.SkipWithError("the board did not restore every slot");
    state.counters["items"] = static_cast<double>(ItemsOnBoard());
}

void BoardSceneLoad(benchmark::State& state) {
    Game game;
    for (auto _ : state) game.LoadBoard();
}

glm::vec2 SlotOnScreen(int slotId) {
    auto* slot = Merge::MergeSlotManager::GetMergeSlot(slotId);
    glm::vec3 screen = engine::Camera::Main()->WorldToScreenPoint(slot->ItemHolderTransform().Position());
    return {screen.x, screen.y};
}

void DragFrameWithAutoMerge(benchmark::State& state) {
    Game game;
    game.LoadBoard();
    game.Step();
    auto* merger = engine::SceneManager::ActiveScene()
                       .RootObjects()
                       .front()
                       ->GetComponentInChildren<Merge::AutoMerger>();
    if (!merger) {
        state.SkipWithError("the board has no auto-merger");
        return;
    }
    merger->EnableAutoMerge(1'000'000);
    if (auto* tick = merger->frequencyTimer.Get()) tick->SetTimerDuration(static_cast<float>(Frame));
    // Press on the middle slot and start dragging.
    const glm::vec2 centre = SlotOnScreen(31);
    engine::InputFeed::SetMouse(centre);
    engine::InputFeed::PressMouseButton(0);
    game.Step();
    int frame = 0;
    for (auto _ : state) {
        // Round the board in two seconds, 150 pixels out, over slots near and far.
        const float angle = static_cast<float>(frame++) * 0.05236f;
        engine::InputFeed::SetMouse(centre + 150.0f * glm::vec2(std::cos(angle), std::sin(angle)));
        game.Step();
    }
    state.counters["items"] = static_cast<double>(ItemsOnBoard());
    state.counters["boosting"] = Merge::AutoMerger::IsAutoMerging() ? 1 : 0;
}

}  // namespace

BENCHMARK(BoardStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoardSceneLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragFrameWithAutoMerge)->Unit(benchmark::kMicrosecond);
