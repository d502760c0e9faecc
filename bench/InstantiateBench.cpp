// Instances of the board's item template (three objects, nine components, two hooks and references
// between them), as the board makes one per restored or spawned item. Each iteration makes a batch the
// size of a full board; the batch is destroyed outside the timing. "per_instance" is the time of one.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/merge/MergeItem.h"

namespace {

constexpr int Batch = 63;  // a full board

void InstantiateMergeItem(benchmark::State& state) {
    bench_support::BenchGame game;
    auto item = engine::Resources::Load<engine::Template>("Prefabs/Board/MergeItem");
    if (!item) {
        state.SkipWithError("the item template did not load");
        return;
    }
    engine::GameObject* parent = engine::GameObject::Create("Board");
    std::vector<Merge::MergeItem*> made;
    made.reserve(Batch);
    bool complete = true;
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i)
            made.push_back(engine::Instantiate<Merge::MergeItem>(*item, &parent->GetTransform()));
        state.PauseTiming();
        for (Merge::MergeItem* instance : made) {
            if (!instance) {
                complete = false;
                continue;
            }
            engine::Destroy(&instance->GetGameObject());
        }
        made.clear();
        // A whole frame, so the destroyed batch also leaves the queue of calls before the first frame.
        game.Step();
        state.ResumeTiming();
    }
    if (!complete) state.SkipWithError("an instance had no MergeItem");
    state.counters["per_instance"] =
        benchmark::Counter(static_cast<double>(Batch),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(InstantiateMergeItem)->Unit(benchmark::kMicrosecond);
