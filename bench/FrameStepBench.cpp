// One engine frame with N scene objects, each carrying one every-frame component, so later changes
// show what the frame loop costs per object.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

class Spinner : public engine::Behaviour {
protected:
    void OnUpdate() override {
        auto& transform = GetTransform();
        transform.SetLocalPosition(transform.LocalPosition() + glm::vec3(0.001f, 0, 0));
    }
};

void FrameStep(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
    engine.Step(1.0 / 60);  // first frame runs the before-the-first-frame calls
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(FrameStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
