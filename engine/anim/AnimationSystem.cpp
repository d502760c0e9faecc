#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct State {
    std::vector<Animator*> animators;
    std::vector<Animation*> animations;
    bool stepping = false;
    bool holes = false;  // entries removed during a pass, nulled until it ends
    // The engine the step was added to; compared, never followed (see UiSystem).
    Engine* engine = nullptr;
    CallbackToken token = 0;
};

State& Live() {
    static State state;
    return state;
}

[[maybe_unused]] const bool registered = [] {
    StaticResets::Register("AnimationSystem", [] {
        Live().animators.clear();
        Live().animations.clear();
    });
    return true;
}();

void Attach() {
    State& state = Live();
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    if (state.engine != engine || !engine->AnimateAction.Contains(state.token)) {
        state.engine = engine;
        state.token = engine->AnimateAction.Add([] { AnimationSystem::StepAll(); });
    }
}

template <class T>
void AddTo(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
    Attach();
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    auto found = std::find(list.begin(), list.end(), &item);
    if (found == list.end()) return;
    if (Live().stepping) {
        *found = nullptr;
        Live().holes = true;
    } else {
        list.erase(found);
    }
}
}  // namespace

void AnimationSystem::Add(Animator& animator) {
    AddTo(Live().animators, animator);
}
void AnimationSystem::Remove(Animator& animator) {
    RemoveFrom(Live().animators, animator);
}
void AnimationSystem::Add(Animation& animation) {
    AddTo(Live().animations, animation);
}
void AnimationSystem::Remove(Animation& animation) {
    RemoveFrom(Live().animations, animation);
}

void AnimationSystem::StepAll() {
    State& state = Live();
    state.stepping = true;
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Ones enabled during the pass wait for the next frame.
    const std::size_t animatorCount = state.animators.size();
    for (std::size_t i = 0; i < animatorCount; ++i) {
        Animator* animator = state.animators[i];
        if (!animator) continue;
        Engine::Guard(*animator, "the animator step", [&] {
            animator->Update(animator->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
        });
    }
    const std::size_t animationCount = state.animations.size();
    for (std::size_t i = 0; i < animationCount; ++i) {
        Animation* animation = state.animations[i];
        if (!animation) continue;
        Engine::Guard(*animation, "the animation step", [&] { animation->Step(scaled); });
    }
    state.stepping = false;
    if (state.holes) {
        std::erase(state.animators, nullptr);
        std::erase(state.animations, nullptr);
        state.holes = false;
    }
}

}  // namespace engine
