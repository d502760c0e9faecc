#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

// One clip's play state inside a legacy Animation. Time, normalised time and speed may be read and set
// at any moment; the next step goes on from there.
class AnimationState {
public:
    const std::string& Name() const { return name; }
    const std::shared_ptr<AnimationClip>& Clip() const { return clip; }
    float Length() const { return clip ? clip->length : 0.0f; }

    float speed = 1.0f;  // +1 plays forwards, -1 backwards
    float time = 0.0f;   // seconds; under clamp-forever it stays within 0..length
    WrapMode wrapMode = WrapMode::Once;
    bool enabled = false;  // playing

    float NormalizedTime() const;
    void SetNormalizedTime(float value);

private:
    friend class Animation;
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    const std::vector<int>* binding = nullptr;
    bool fresh = true;  // started and not stepped yet: an event at its start is still due
};

// The legacy clip player: clips by name, one default, each with its own AnimationState. Playing a clip
// stops the others. A clip that plays once stops at its end; one that clamps forever holds its end pose
// and keeps playing with normalised time 1 (0 when played backwards), so its end can be seen.
class Animation : public Behaviour {
public:
    std::shared_ptr<AnimationClip> clip;  // the default clip
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;  // plays the default clip whenever it is enabled

    // False (and nothing plays) when there is no such clip.
    bool Play();
    bool Play(std::string_view clipName);
    void PlayByName(const std::string& clipName) { Play(clipName); }
    void PlayDefault() { Play(); }
    // Stops every state (or one) and sets its time back to 0; the pose stays where it was.
    void Stop();
    void Stop(std::string_view clipName);
    // Poses the object now from every playing state's current time, without stepping it.
    void Sample();
    void Rewind();
    bool IsPlaying() const;
    bool IsPlaying(std::string_view clipName) const;

    // Null when there is no clip of that name.
    AnimationState* GetState(std::string_view clipName);
    AnimationState* operator[](std::string_view clipName) { return GetState(clipName); }
    // The default clip's state, null without one.
    AnimationState* DefaultState();
    void AddClip(std::shared_ptr<AnimationClip> added);
    std::size_t ClipCount();

    // Advances the playing states by seconds; the engine does this once a frame.
    void Step(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureStates();
    AnimationState* StateFor(const std::shared_ptr<AnimationClip>& wanted);
    void Pose(AnimationState& state);

    std::vector<std::unique_ptr<AnimationState>> states;
    std::size_t seenClips = static_cast<std::size_t>(-1);
    std::shared_ptr<AnimationClip> seenDefault;
    AnimatedProperties properties;
    std::vector<AnimationClip::Pass> passes;
};

}  // namespace engine
