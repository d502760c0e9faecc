// The layout pass of the shipped board scene (63 slots, a full board of items) in a frame in which
// nothing moved: what every idle frame pays to keep the UI rectangles in place. Also one frame's
// pointer hit test at a slot, as the event system makes for a held pointer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/merge/MergeItemManager.h"

namespace {

std::string FullBoard() {
    std::string text = "[";
    for (int slot = 0; slot < 63; ++slot) {
        if (slot > 0) text += ",";
        text += "{\"level\":" + std::to_string((slot / 11) % 4) +
                ",\"type\":" + std::to_string(1 + slot % 11) + ",\"slotId\":" + std::to_string(slot) + "}";
    }
    return text + "]";
}

struct Board : bench_support::BenchGame {
    Board() : BenchGame(Store()) {
        LoadScene("Board");
        // The restore and the items' glide home settle in the first second.
        for (int i = 0; i < 120; ++i) Step();
    }
    static std::unique_ptr<engine::MemoryPreferenceStore> Store() {
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        store->SetString(Merge::MergeItemManager::MergeItemInfosSaveKey, FullBoard());
        return store;
    }
};

void BM_IdleBoardLayout(benchmark::State& state) {
    Board board;
    engine::UiSystem& ui = engine::Engine::Current().Ui();
    for (auto _ : state) ui.LayoutAll();
}
BENCHMARK(BM_IdleBoardLayout)->Unit(benchmark::kMicrosecond);

void BM_BoardPointerHitTest(benchmark::State& state) {
    Board board;
    glm::vec2 point(270.0f, 480.0f);  // pixels; the middle of the board
    // A dialog over the board would end every hit test at its first canvas and measure nothing.
    engine::GameObject* hit = engine::EventSystem::RaycastUi(point).gameObject.Get();
    engine::GameObject* canvas = engine::GameObject::Find("Board Canvas");
    if (!hit || !canvas || !hit->GetTransform().IsChildOf(canvas->GetTransform())) {
        state.SkipWithError("the hit test does not reach the board");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::EventSystem::RaycastUi(point));
}
BENCHMARK(BM_BoardPointerHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
