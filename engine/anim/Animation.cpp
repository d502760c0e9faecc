/*
 * Plays an object's animation clips, one at a time when started through Play, and poses the object
 * from them. EnsureStates makes one AnimationState for each distinct clip, and lookups by name or
 * clip call it first so that newly added clips are found. Step moves the time of the enabled
 * states on, collects the events passed, writes the poses through AnimatedProperties and fires the
 * events last. State times are not wrapped here; the clip's SampleTime and CollectPasses do that
 * by wrap mode.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

float AnimationState::NormalizedTime() const {
    // Not limited to 1: a looping state at 5 s of a 2 s clip gives 2.5. A clip of length 0 gives 0
    // instead of dividing by it.
    float length = Length();
    return length > 0.0f ? time / length : 0.0f;
}

void AnimationState::SetNormalizedTime(float value) {
    time = value * Length();
}

void Animation::OnEnable() {
    Engine::Current().Animation().Add(*this);
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
    Engine::Current().Animation().Remove(*this);
}

void Animation::EnsureStates() {
    // Each state's binding points into properties, and Reset drops what it points to, so the
    // pointers are cleared with it and Pose binds again.
    if (properties.Root() != &GetGameObject()) {
        properties.Reset(&GetGameObject());
        for (const auto& state : states) state->binding = nullptr;
    }
    // Existing states are kept when the clips change, so their times and the pointers GetState
    // gave out survive an added clip.
    if (seenClips == clips.size() && seenDefault == clip) return;
    seenClips = clips.size();
    seenDefault = clip;
    auto add = [&](const std::shared_ptr<AnimationClip>& added) {
        if (!added) return;
        for (const auto& state : states)
            if (state->clip == added) return;
        auto state = std::make_unique<AnimationState>();
        state->name = added->name;
        state->clip = added;
        state->wrapMode = added->wrapMode;
        states.push_back(std::move(state));
    };
    add(clip);
    for (const auto& listed : clips) add(listed);
}

AnimationState* Animation::StateFor(const std::shared_ptr<AnimationClip>& wanted) {
    EnsureStates();
    for (const auto& state : states)
        if (state->clip == wanted) return state.get();
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view clipName) {
    EnsureStates();
    for (const auto& state : states)
        if (state->name == clipName) return state.get();
    return nullptr;
}

AnimationState* Animation::DefaultState() {
    return clip ? StateFor(clip) : nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> added) {
    if (!added || std::find(clips.begin(), clips.end(), added) != clips.end()) return;
    clips.push_back(std::move(added));
}

std::size_t Animation::ClipCount() {
    EnsureStates();
    return states.size();
}

bool Animation::Play() {
    AnimationState* state = DefaultState();
    return state && Play(state->name);
}

bool Animation::Play(std::string_view clipName) {
    AnimationState* chosen = GetState(clipName);
    if (!chosen) return false;
    for (const auto& state : states) {
        if (state.get() == chosen || !state->enabled) continue;
        state->enabled = false;
        state->time = 0.0f;
    }
    // A clip already playing goes on from its present time. A stopped one starts at whatever time
    // it holds, and fresh makes an event at exactly that time due.
    if (!chosen->enabled) {
        chosen->enabled = true;
        chosen->fresh = true;
    }
    return true;
}

void Animation::Stop() {
    EnsureStates();
    for (const auto& state : states) {
        state->enabled = false;
        state->time = 0.0f;
    }
}

void Animation::Stop(std::string_view clipName) {
    if (AnimationState* state = GetState(clipName)) {
        state->enabled = false;
        state->time = 0.0f;
    }
}

void Animation::Rewind() {
    EnsureStates();
    for (const auto& state : states) state->time = 0.0f;
}

bool Animation::IsPlaying() const {
    return std::any_of(states.begin(), states.end(), [](const auto& state) { return state->enabled; });
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return std::any_of(states.begin(), states.end(),
                       [&](const auto& state) { return state->enabled && state->name == clipName; });
}

void Animation::Pose(AnimationState& state) {
    if (!state.binding) state.binding = &properties.Bind(*state.clip);
    properties.SampleAndApply(*state.clip, *state.binding,
                              state.clip->SampleTime(state.time, state.wrapMode));
}

void Animation::Sample() {
    EnsureStates();
    for (const auto& state : states)
        if (state->enabled) Pose(*state);
}

void Animation::Step(float seconds) {
    EnsureStates();
    passes.clear();
    for (const auto& owned : states) {
        AnimationState& state = *owned;
        if (!state.enabled) continue;
        const float length = state.Length();
        const float before = state.time;
        state.time += state.speed * seconds;
        bool ended = false;
        if (state.wrapMode == WrapMode::ClampForever) {
            state.time = std::clamp(state.time, 0.0f, length);
        } else if (state.wrapMode == WrapMode::Once) {
            // With speed 1 and length 1, a step of 0.2 from 0.9 reaches 1.1, is clamped to 1 and
            // ends. At negative speed a state at 0 ends in its first step, so playing backwards
            // needs its time set to the length first.
            if ((state.speed >= 0.0f && state.time >= length) || (state.speed < 0.0f && state.time <= 0.0f)) {
                state.time = std::clamp(state.time, 0.0f, length);
                ended = true;
            }
        }
        state.clip->CollectPasses(before, state.time, state.wrapMode, state.fresh, passes);
        state.fresh = false;
        Pose(state);
        // Reset only after the pose is written; otherwise the object would be left in the start
        // pose, not the end pose.
        if (ended) {
            state.enabled = false;
            state.time = 0.0f;
        }
    }
    if (!passes.empty()) {
        // Fired after the loop because an operation may call AddClip or Play and change states.
        // The copy keeps the list whole if an operation leads to another Step, which clears
        // passes.
        std::vector<AnimationClip::Pass> told = passes;
        AnimationClip::Fire(GetGameObject(), told);
    }
}

}  // namespace engine
