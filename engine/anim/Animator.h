#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode {
    Normal,        // scaled frame time
    UnscaledTime,  // real frame time, for menus that animate while the game is paused
};

// What a layer's state query reports.
struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // of "Layer Name.State"
    // Play time over the clip's length: 0 at the start, 1 at the end of the first pass; keeps growing
    // while a state plays on (looping or holding its end).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds
    float speed = 1.0f;
    bool loop = false;

    // The state's own name or "Layer Name.State".
    bool IsName(std::string_view name) const;
};

// Plays an AnimatorController on its object: parameters set by code, each layer's state machine
// stepped once a frame after the every-frame calls and frame routines, its clips' events told to the
// object's components, and the layers' poses blended over the object's hierarchy (each layer overrides
// the ones before it by its weight).
class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;  // playback speed of every layer; 0 pauses
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    static int StringToHash(std::string_view name) { return HashAnimatorName(name); }

    // Parameters by name or by id. A name the controller lacks is logged once per animator.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    // A trigger stays set until a transition that tests it is taken, which clears it.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool HasParameter(int id) const;

    int LayerCount() const;
    int GetLayerIndex(std::string_view name) const;  // -1 when absent
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // While a layer cross-fades, its current state is still the source; the next is the destination.
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    AnimatorStateInfo GetNextStateInfo(int layer) const;  // all zero when not in a transition
    bool IsInTransition(int layer) const;

    // Jumps to a state at once (no cross-fade), at a normalised time.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    // Starts a cross-fade of the given seconds to a state.
    void CrossFade(std::string_view stateName, float seconds, int layer = 0);
    // A designer hook's form of Play on the first layer.
    void PlayState(const std::string& stateName) { Play(stateName); }
    void SetTriggerByName(const std::string& name) { SetTrigger(name); }
    void ResetTriggerByName(const std::string& name) { ResetTrigger(name); }

    // Steps the state machines by seconds (before the playback speed) and poses the hierarchy. The engine
    // does this once a frame; tests and tools may call it directly.
    void Update(float seconds);
    // Resolves the clips against the hierarchy again (after children were added or renamed) and starts
    // every layer over in its default state.
    void Rebind();
    bool IsBound() const { return bound; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        float number = 0.0f;  // float and int values
        bool flag = false;    // bool and trigger values
    };
    struct Playing {
        int state = -1;
        double time = 0.0;  // seconds into the state, unwrapped
        bool fresh = true;  // not stepped since it started: an event at its start is still due
    };
    struct LayerRuntime {
        Playing current;
        Playing next;  // state -1: no transition
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        float weight = 1.0f;
    };

    void EnsureBound();
    int ParameterIndex(std::string_view name) const;
    int ParameterIndex(int id, std::string_view nameForMessage) const;
    void ReportMissing(int id, std::string_view name) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    bool ExitTimePassed(const AnimatorTransition& transition, const AnimatorState& state, double before,
                        double after) const;
    void StartTransition(LayerRuntime& runtime, const AnimatorLayer& layer,
                         const AnimatorTransition& transition);
    void Advance(Playing& playing, const AnimatorState& state, double seconds);
    const AnimatorState* StateOf(int layer, int state) const;
    AnimatorStateInfo InfoOf(int layer, const Playing& playing) const;
    static double LengthOf(const AnimatorState& state);

    std::shared_ptr<AnimatorController> boundController;
    std::vector<Parameter> parameters;
    std::vector<LayerRuntime> layers;
    std::vector<std::vector<const std::vector<int>*>> stateBindings;  // per layer, per state
    AnimatedProperties properties;
    std::vector<AnimationClip::Pass> passes;
    mutable std::vector<int> reportedIds;
    bool bound = false;
};

}  // namespace engine
