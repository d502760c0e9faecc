// One engine frame with 200 animated characters, each an Animator with two layers (a base layer that
// cross-fades between idle and run, and an action layer that a trigger fills now and then) over a
// nine-bone hierarchy, with a footstep event on the run clip. Items are characters.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// Times whole engine steps over a crowd of animated characters. Clips and the controller's state
// graph are built from JSON in memory, then one controller is shared by each character's Animator.
// The run clip's event names an operation, so the component that counts footsteps is registered
// under that name before the characters are made. The timed loop flips parameters on a few
// characters per frame, then steps the engine, which keeps cross-fades and triggered actions
// spread over the run.
class Footsteps : public engine::Behaviour {
public:
    int steps = 0;
    void Footstep() { ++steps; }
};

// Parents must come before their children, because each bone's parent is looked up among those
// already created. The first five are the hips and upper body, which is why a clip over five bones
// leaves the legs alone.
constexpr const char* Bones[] = {
    "Hips",      "Hips/Spine", "Hips/Spine/Head", "Hips/Spine/ArmL", "Hips/Spine/ArmR",
    "Hips/LegL", "Hips/LegR",  "Hips/LegL/FootL", "Hips/LegR/FootR"};

// Each rotation curve starts and ends at zero and peaks halfway, so a loop has no jump. With
// length 0.6 and 40 degrees, bone 3 reaches -40 at 0.3 s and is back at 0 by 0.6 s.
std::shared_ptr<engine::AnimationClip> SwingClip(const char* name, float length, float degrees, int bones,
                                                 bool footstep) {
    engine::Json curves = engine::Json::array();
    for (int i = 0; i < bones; ++i) {
        // Left and right limbs sit at odd and even indices, so they swing in opposite directions.
        float sign = i % 2 ? -1.0f : 1.0f;
        curves.push_back({{"path", Bones[i]},
                          {"property", "localEulerAngles"},
                          {"x", {{0, 0}, {length / 2, sign * degrees}, {length, 0}}}});
    }
    curves.push_back(
        {{"path", ""}, {"property", "localScale"}, {"y", {{0, 1}, {length / 2, 1.05}, {length, 1}}}});
    engine::Json document = {{"length", length}, {"wrapMode", "Loop"}, {"curves", curves}};
    if (footstep) document["events"] = {{{"time", length / 2}, {"operation", "Footstep"}}};
    return engine::ReadAnimationClip(document, fmt::format("{}.anim.json", name), name);
}

std::shared_ptr<engine::AnimatorController> Controller() {
    using namespace engine;
    const Json document = Json::parse(R"({
        "parameters": [{"name": "Running", "type": "Bool"}, {"name": "Chop", "type": "Trigger"}],
        "layers": [
          {"name": "Base Layer", "states": [
             {"name": "Idle", "transitions": [{"to": "Run", "conditions": [{"parameter": "Running"}], "duration": 0.2}]},
             {"name": "Run", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Running", "mode": "IfNot"}],
                                              "duration": 0.2}]}]},
          {"name": "Dynamic Action Layer", "states": [
             {"name": "Empty", "transitions": [{"to": "Chop", "conditions": [{"parameter": "Chop"}], "duration": 0.1}]},
             {"name": "Chop", "transitions": [{"to": "Empty", "exitTime": 1, "duration": 0.1}]}]}]})");
    auto controller = ReadAnimatorController(document, "Bench.controller.json");
    // Clips are attached by index, so these must follow the order of layers and states in the JSON
    // above. The Empty state gets no clip.
    auto& base = controller->layers[0].states;
    base[0].clip = SwingClip("Idle", 2.0f, 5.0f, 9, false);
    base[0].loop = true;
    base[1].clip = SwingClip("Run", 0.6f, 40.0f, 9, true);
    base[1].loop = true;
    controller->layers[1].states[1].clip = SwingClip("Chop", 0.5f, 80.0f, 5, false);
    return controller;
}

engine::GameObject* Character(int index, const std::shared_ptr<engine::AnimatorController>& controller) {
    auto* root = engine::GameObject::Create(fmt::format("Character {}", index));
    for (const char* path : Bones) {
        std::string_view full(path);
        // "Hips/LegL/FootL" splits into the parent path "Hips/LegL" and the name "FootL"; "Hips"
        // has no slash and goes directly under the root.
        auto slash = full.rfind('/');
        engine::Transform* parent = slash == std::string_view::npos
                                        ? &root->GetTransform()
                                        : root->GetTransform().Find(full.substr(0, slash));
        engine::GameObject::Create(std::string(full.substr(slash == std::string_view::npos ? 0 : slash + 1)),
                                   parent);
    }
    root->AddComponent<Footsteps>();
    root->AddComponent<engine::Animator>()->controller = controller;
    return root;
}

void AnimatedCharacters(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::TypeRegistry registry;
    RegisterEngineTypes(registry);
    registry.Class<Footsteps>("Footsteps")
        .Base<engine::Behaviour>()
        .Operation("Footstep", &Footsteps::Footstep);
    engine::TypeRegistry::Install(&registry);
    {
        // The inner scope destroys the engine before the registry is uninstalled and goes away.
        engine::Engine engine;
        auto controller = Controller();
        std::vector<engine::Animator*> animators;
        const int count = static_cast<int>(state.range(0));
        for (int i = 0; i < count; ++i)
            animators.push_back(Character(i, controller)->GetComponent<engine::Animator>());
        for (int i = 0; i < count; ++i)
            animators[static_cast<std::size_t>(i)]->SetBool("Running", i % 2 == 0);
        // An untimed step keeps first-frame work out of the measurement.
        engine.Step(1.0 / 60);
        int frame = 0;
        for (auto _ : state) {
            // Every character changes its gait every two seconds and swings every second, staggered.
            for (int i = frame % 60; i < count; i += 60) {
                engine::Animator* animator = animators[static_cast<std::size_t>(i)];
                animator->SetTrigger("Chop");
                // Frame 0 picks characters 0, 60, 120 and 180 and flips their gait; frame 60 picks
                // them again but only triggers the chop.
                if (frame % 120 < 60) animator->SetBool("Running", !animator->GetBool("Running"));
            }
            engine.Step(1.0 / 60);
            ++frame;
        }
        state.SetItemsProcessed(state.iterations() * count);
    }
    engine::TypeRegistry::Install(nullptr);
}

}  // namespace

BENCHMARK(AnimatedCharacters)->Arg(200)->Unit(benchmark::kMicrosecond);
