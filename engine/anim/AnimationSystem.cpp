/*
 * Keeps two lists of pointers it does not own and steps each listed object in Step, animators
 * before animations. Add and Remove may be called while Step runs: a new entry goes on the end and
 * waits, and a removed one leaves a null that is swept out when the pass is over.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

template <class T>
void AnimationSystem::AddTo(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void AnimationSystem::RemoveFrom(std::vector<T*>& list, T& item) {
    auto found = std::find(list.begin(), list.end(), &item);
    if (found == list.end()) return;
    // Erasing during a pass would move later entries under the index Step is using, and one would
    // miss its step.
    if (stepping) {
        *found = nullptr;
        holes = true;
    } else {
        list.erase(found);
    }
}

void AnimationSystem::Add(Animator& animator) {
    AddTo(animators, animator);
}
void AnimationSystem::Remove(Animator& animator) {
    RemoveFrom(animators, animator);
}
void AnimationSystem::Add(Animation& animation) {
    AddTo(animations, animation);
}
void AnimationSystem::Remove(Animation& animation) {
    RemoveFrom(animations, animation);
}

void AnimationSystem::Step() {
    stepping = true;
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Ones enabled during the pass wait for the next frame.
    const std::size_t animatorCount = animators.size();
    for (std::size_t i = 0; i < animatorCount; ++i) {
        // Read by index on every turn, because an Add during the pass may reallocate the list and
        // invalidate iterators.
        Animator* animator = animators[i];
        if (!animator) continue;
        Engine::Guard(*animator, "the animator step", [&] {
            animator->Update(animator->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
        });
    }
    const std::size_t animationCount = animations.size();
    for (std::size_t i = 0; i < animationCount; ++i) {
        Animation* animation = animations[i];
        if (!animation) continue;
        // Animations have no choice of clock here; they get scaled time.
        Engine::Guard(*animation, "the animation step", [&] { animation->Step(scaled); });
    }
    stepping = false;
    if (holes) {
        std::erase(animators, nullptr);
        std::erase(animations, nullptr);
        holes = false;
    }
}

}  // namespace engine
