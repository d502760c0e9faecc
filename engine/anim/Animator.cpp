/*
 * Runs a controller's layers of states on one game object. The controller is the shared
 * definition, while parameters, layers and stateBindings hold this animator's own values in the
 * same order, so an index found in the controller is used on them directly. They are filled by
 * EnsureBound, which has to come before they are touched. Callers then set parameters or ask for a
 * state, and Update advances each layer, picks transitions, blends the sampled clips and fires the
 * events passed on the way.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Matches either the short name or the full path, by hash alone.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    int hash = HashAnimatorName(name);
    return hash == shortNameHash || hash == fullPathHash;
}

void Animator::OnEnable() {
    Engine::Current().Animation().Add(*this);
}

void Animator::OnDisable() {
    Engine::Current().Animation().Remove(*this);
}

// Binding waits for the first use, so parameters can be set before the first step. Assigning
// another controller takes effect at the next call that comes through here.
void Animator::EnsureBound() {
    if (!bound || boundController != controller) Rebind();
}

// Starts over from the controller's defaults: parameter values, playing states and layer weights
// set earlier are dropped. bound is set even without a controller, so the empty case is not
// rebuilt on every call.
void Animator::Rebind() {
    bound = true;
    boundController = controller;
    properties.Reset(&GetGameObject());
    parameters.clear();
    layers.clear();
    stateBindings.clear();
    if (!controller) return;
    for (const AnimatorParameter& definition : controller->parameters) {
        Parameter value;
        value.number = definition.type == AnimatorParameterType::Int
                           ? static_cast<float>(definition.defaultInt)
                           : definition.defaultFloat;
        value.flag = definition.defaultBool;
        parameters.push_back(value);
    }
    for (std::size_t i = 0; i < controller->layers.size(); ++i) {
        const AnimatorLayer& layer = controller->layers[i];
        LayerRuntime runtime;
        runtime.current.state = layer.defaultState;
        // The first layer ignores its defaultWeight, in keeping with SetLayerWeight and Update.
        runtime.weight = i == 0 ? 1.0f : layer.defaultWeight;
        layers.push_back(runtime);
        // One entry per state, null for a state without a clip, so that a state's index also finds
        // its binding. The pointers refer to what properties.Bind returned, which is why both are
        // rebuilt together.
        std::vector<const std::vector<int>*> perState;
        for (const AnimatorState& state : layer.states)
            perState.push_back(state.clip ? &properties.Bind(*state.clip) : nullptr);
        stateBindings.push_back(std::move(perState));
    }
}

// ---- parameters ----

void Animator::ReportMissing(int id, std::string_view name) const {
    // Logs an id once, since callers may ask for the same missing parameter every frame.
    if (std::find(reportedIds.begin(), reportedIds.end(), id) != reportedIds.end()) return;
    reportedIds.push_back(id);
    // Without a controller every parameter is missing; one message says why, naming the scene file the
    // animator is in (a controller that failed to load has been reported with its own file already).
    if (!controller) {
        // The id was added just above, so a size over 1 means an earlier id has already brought
        // this message out.
        if (reportedIds.size() > 1) return;
        const std::string path = GetGameObject().GetScene().Path();
        Log::Warning("{}: the Animator on '{}' has no controller; its parameters are ignored",
                     path.empty() ? std::string("a scene made in code") : path + ".json",
                     GetGameObject().Name());
        return;
    }
    const std::string& source = controller->source;
    if (name.empty())
        Log::Error("Animator on '{}' ({}): no parameter has the id {}", GetGameObject().Name(), source, id);
    else
        Log::Error("Animator on '{}' ({}): no parameter is named '{}'", GetGameObject().Name(), source, name);
}

// Const getters may be the first to reach the animator, hence the cast to bind it. The result
// indexes both controller->parameters and parameters; on -1 the setters do nothing and the getters
// return zero or false.
int Animator::ParameterIndex(int id, std::string_view nameForMessage) const {
    const_cast<Animator*>(this)->EnsureBound();
    int index = controller ? controller->FindParameterById(id) : -1;
    if (index < 0) ReportMissing(id, nameForMessage);
    return index;
}

int Animator::ParameterIndex(std::string_view name) const {
    return ParameterIndex(HashAnimatorName(name), name);
}

// Asks without logging or binding, so it suits a check for an optional parameter.
bool Animator::HasParameter(int id) const {
    return controller && controller->FindParameterById(id) >= 0;
}

// The parameter's type is not checked. number and flag are separate, so a float written to a Bool
// parameter leaves what its If condition reads unchanged.
void Animator::SetFloat(int id, float value) {
    if (int i = ParameterIndex(id, {}); i >= 0) parameters[static_cast<std::size_t>(i)].number = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterIndex(name); i >= 0) parameters[static_cast<std::size_t>(i)].number = value;
}
float Animator::GetFloat(int id) const {
    int i = ParameterIndex(id, {});
    return i >= 0 ? parameters[static_cast<std::size_t>(i)].number : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    int i = ParameterIndex(name);
    return i >= 0 ? parameters[static_cast<std::size_t>(i)].number : 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (int i = ParameterIndex(id, {}); i >= 0)
        parameters[static_cast<std::size_t>(i)].number = static_cast<float>(value);
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = ParameterIndex(name); i >= 0)
        parameters[static_cast<std::size_t>(i)].number = static_cast<float>(value);
}
int Animator::GetInteger(int id) const {
    int i = ParameterIndex(id, {});
    // Rounds to the nearest whole number, halves away from zero: 2.5 written with SetFloat reads
    // back as 3, and -2.5 as -3.
    return i >= 0 ? static_cast<int>(std::lround(parameters[static_cast<std::size_t>(i)].number)) : 0;
}
int Animator::GetInteger(std::string_view name) const {
    int i = ParameterIndex(name);
    return i >= 0 ? static_cast<int>(std::lround(parameters[static_cast<std::size_t>(i)].number)) : 0;
}
void Animator::SetBool(int id, bool value) {
    if (int i = ParameterIndex(id, {}); i >= 0) parameters[static_cast<std::size_t>(i)].flag = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterIndex(name); i >= 0) parameters[static_cast<std::size_t>(i)].flag = value;
}
bool Animator::GetBool(int id) const {
    int i = ParameterIndex(id, {});
    return i >= 0 && parameters[static_cast<std::size_t>(i)].flag;
}
bool Animator::GetBool(std::string_view name) const {
    int i = ParameterIndex(name);
    return i >= 0 && parameters[static_cast<std::size_t>(i)].flag;
}
// A trigger is a flag that stays up until a transition testing it is taken or ResetTrigger is
// called. Setting it twice before then counts once.
void Animator::SetTrigger(int id) {
    SetBool(id, true);
}
void Animator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}
void Animator::ResetTrigger(int id) {
    SetBool(id, false);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}

// ---- layers and states ----

int Animator::LayerCount() const {
    return controller ? static_cast<int>(controller->layers.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view name) const {
    return controller ? controller->FindLayer(name) : -1;
}

std::string Animator::GetLayerName(int layer) const {
    if (!controller || layer < 0 || layer >= LayerCount()) return {};
    return controller->layers[static_cast<std::size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
    const_cast<Animator*>(this)->EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return 0.0f;
    return layers[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureBound();
    // The first layer is the base pose; it is always at full weight.
    if (layer <= 0 || layer >= static_cast<int>(layers.size())) return;
    layers[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// Null for any index out of range, including the negative state that marks an empty slot.
const AnimatorState* Animator::StateOf(int layer, int state) const {
    if (!controller || layer < 0 || layer >= LayerCount()) return nullptr;
    const auto& states = controller->layers[static_cast<std::size_t>(layer)].states;
    if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<std::size_t>(state)];
}

double Animator::LengthOf(const AnimatorState& state) {
    // A state without a clip counts as one second, so exit times on it still mean something.
    return state.clip && state.clip->length > 0.0f ? state.clip->length : 1.0;
}

// normalizedTime is not wrapped: 2.5 seconds into a 2 second clip gives 1.25, so the whole part
// counts the finished passes. An empty slot gives a default info.
AnimatorStateInfo Animator::InfoOf(int layer, const Playing& playing) const {
    AnimatorStateInfo info;
    const AnimatorState* state = StateOf(layer, playing.state);
    if (!state) return info;
    info.shortNameHash = state->nameHash;
    info.fullPathHash = state->fullPathHash;
    info.length = static_cast<float>(LengthOf(*state));
    info.normalizedTime = static_cast<float>(playing.time / LengthOf(*state));
    info.speed = state->speed;
    info.loop = state->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    const_cast<Animator*>(this)->EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return {};
    return InfoOf(layer, layers[static_cast<std::size_t>(layer)].current);
}

// Outside a transition the next slot is empty, so this returns a default info.
AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    const_cast<Animator*>(this)->EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return {};
    return InfoOf(layer, layers[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    const_cast<Animator*>(this)->EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return false;
    return layers[static_cast<std::size_t>(layer)].next.state >= 0;
}

// Cuts straight to the state and drops a running fade. normalizedTime is a fraction of the state's
// length: 0.5 on a 4 second clip starts at 2 seconds. Indexing layers relies on FindState
// returning a negative value for a layer the controller lacks.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    EnsureBound();
    int state = controller ? controller->FindState(layer, stateName) : -1;
    if (state < 0) {
        Log::Error("Animator on '{}': no state '{}' in layer {}", GetGameObject().Name(), stateName, layer);
        return;
    }
    LayerRuntime& runtime = layers[static_cast<std::size_t>(layer)];
    runtime.next = Playing{};
    // The last value marks the play as fresh, so an event exactly at the starting time is included
    // in the first step.
    runtime.current = Playing{state, normalizedTime * LengthOf(*StateOf(layer, state)), true};
}

void Animator::CrossFade(std::string_view stateName, float seconds, int layer) {
    EnsureBound();
    int state = controller ? controller->FindState(layer, stateName) : -1;
    if (state < 0) {
        Log::Error("Animator on '{}': no state '{}' in layer {}", GetGameObject().Name(), stateName, layer);
        return;
    }
    // Goes through the same path as the controller's own transitions, but tests no conditions and
    // consumes no triggers. During a fade the state being faded in is replaced and the fade starts
    // again from the current one. StartTransition copies what it needs, so a local is enough.
    AnimatorTransition transition;
    transition.destination = state;
    transition.duration = seconds;
    StartTransition(layers[static_cast<std::size_t>(layer)],
                    controller->layers[static_cast<std::size_t>(layer)], transition);
}

// ---- stepping ----

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        const Parameter& value = parameters[static_cast<std::size_t>(condition.parameter)];
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = value.flag;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !value.flag;
                break;
            case AnimatorConditionMode::Greater:
                holds = value.number > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value.number < condition.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Compared as whole numbers, since number also holds integer parameters: 2.4
                // equals a threshold of 2.
                holds = std::lround(value.number) == std::lround(condition.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = std::lround(value.number) != std::lround(condition.threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Called only for the transition that is taken, so a trigger whose transition still waits for its
// exit time stays set. Layers share the parameters and run in order, so a trigger used up by one
// layer is down for those after it.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        const auto& definition = controller->parameters[static_cast<std::size_t>(condition.parameter)];
        if (definition.type == AnimatorParameterType::Trigger)
            parameters[static_cast<std::size_t>(condition.parameter)].flag = false;
    }
}

// Tells whether this step crossed the exit time, with before and after in unwrapped seconds. It
// looks at this step alone, so conditions must hold in the same step as the crossing.
bool Animator::ExitTimePassed(const AnimatorTransition& transition, const AnimatorState& state, double before,
                              double after) const {
    if (!transition.hasExitTime) return true;
    const double length = LengthOf(state);
    const double from = before / length;
    const double to = after / length;
    const double exit = transition.exitTime;
    if (to < from) return false;  // played backwards: exit times are on the way forwards
    // An exit of 1 or more is one point in the whole play, crossed once: 1.5 passes on a step from
    // 1.4 to 1.6 and does not come round again.
    if (exit >= 1.0) return from < exit && to >= exit;
    // Below 1 the exit comes round once per pass of the clip: exit, 1 + exit, 2 + exit, ...
    double k = std::max(0.0, std::ceil(from - exit));
    // The first exit at or after from. With exit 0.75, a step from 1.7 to 1.8 gives k = 1 and
    // point 1.75, which passes; from 0.8 to 0.9 also gives 1.75, which is still ahead.
    double point = exit + k;
    // A point exactly at from belonged to the step that ended there, so the next one is due. At
    // time 0 no step came before, so an exit of 0 counts at once.
    if (point == from && from > 0.0) point += 1.0;
    return point <= to;
}

// offset is a fraction of the destination's length: 0.25 on a 2 second clip enters at 0.5 seconds.
// Without a duration the destination replaces the current state here, so Update has no fade to
// run.
void Animator::StartTransition(LayerRuntime& runtime, const AnimatorLayer& layer,
                               const AnimatorTransition& transition) {
    const AnimatorState& destination = layer.states[static_cast<std::size_t>(transition.destination)];
    Playing next{transition.destination, transition.offset * LengthOf(destination), true};
    if (transition.duration <= 0.0f) {
        runtime.current = next;
        runtime.next = Playing{};
        return;
    }
    runtime.next = next;
    runtime.fadeElapsed = 0.0f;
    runtime.fadeDuration = transition.duration;
}

// Forwards, the time is not clamped; sampling with ClampForever holds the pose. That lets an exit
// time above 1 be reached on a state that does not loop. A looping state may go below zero.
void Animator::Advance(Playing& playing, const AnimatorState& state, double seconds) {
    playing.time += seconds * state.speed;
    // Not looping, a state holds its end (or its start when played backwards); the time keeps counting.
    if (playing.time < 0.0 && !state.loop) playing.time = 0.0;
}

// Works in three stages: advance all layers and choose transitions, blend the poses, then fire
// events. A negative speed makes the step negative and plays backwards.
void Animator::Update(float seconds) {
    EnsureBound();
    if (!controller || layers.empty()) return;
    const double step = static_cast<double>(seconds) * speed;
    passes.clear();
    // The state's loop flag picks the wrap mode, here and in sampling below; the clip's own
    // wrapMode is not consulted.
    auto collect = [&](const AnimatorState& state, double before, const Playing& playing) {
        if (!state.clip || state.clip->events.empty()) return;
        state.clip->CollectPasses(before, playing.time, state.loop ? WrapMode::Loop : WrapMode::ClampForever,
                                  playing.fresh, passes);
    };
    for (std::size_t i = 0; i < layers.size(); ++i) {
        LayerRuntime& runtime = layers[i];
        const AnimatorLayer& layer = controller->layers[i];
        // A layer at zero weight still advances and changes state, but its events are not
        // collected.
        const bool heard = i == 0 || runtime.weight > 0.0f;
        const AnimatorState& current = layer.states[static_cast<std::size_t>(runtime.current.state)];
        // Kept because both the events and the exit times need the whole stretch this step covers.
        const double before = runtime.current.time;
        Advance(runtime.current, current, step);
        if (heard) collect(current, before, runtime.current);
        // Cleared even when the layer is not heard, so a starting event is not picked up late once
        // its weight rises.
        runtime.current.fresh = false;
        if (runtime.next.state >= 0) {
            const AnimatorState& next = layer.states[static_cast<std::size_t>(runtime.next.state)];
            const double nextBefore = runtime.next.time;
            Advance(runtime.next, next, step);
            if (heard) collect(next, nextBefore, runtime.next);
            runtime.next.fresh = false;
            // The absolute value lets a fade finish when the animator plays backwards.
            runtime.fadeElapsed += static_cast<float>(std::abs(step));
            if (runtime.fadeElapsed >= runtime.fadeDuration) {
                runtime.current = runtime.next;
                runtime.next = Playing{};
            }
            // No transition is considered during a fade, nor in the step that ends it.
            continue;
        }
        // Transitions out of any state come first, then the current state's own, each in order.
        const AnimatorTransition* taken = nullptr;
        for (const AnimatorTransition& transition : layer.anyStateTransitions) {
            // Without this, a transition whose conditions stay true would keep restarting the
            // state it leads to.
            if (transition.destination == runtime.current.state && !transition.canTransitionToSelf) continue;
            if (ConditionsHold(transition) &&
                ExitTimePassed(transition, current, before, runtime.current.time)) {
                taken = &transition;
                break;
            }
        }
        if (!taken) {
            for (const AnimatorTransition& transition : current.transitions) {
                if (ConditionsHold(transition) &&
                    ExitTimePassed(transition, current, before, runtime.current.time)) {
                    taken = &transition;
                    break;
                }
            }
        }
        if (taken) {
            ConsumeTriggers(*taken);
            // The destination first advances in the next Update. Without a fade, the sampling
            // below already shows it at its offset.
            StartTransition(runtime, layer, *taken);
        }
    }

    properties.Begin();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LayerRuntime& runtime = layers[i];
        const float layerWeight = i == 0 ? 1.0f : runtime.weight;
        if (layerWeight <= 0.0f) continue;
        const AnimatorLayer& layer = controller->layers[i];
        // Share of the incoming state: 0.1 seconds into a 0.4 second fade gives 0.25, so the
        // current state is sampled at 0.75 and the next at 0.25.
        const float fade = runtime.next.state >= 0 && runtime.fadeDuration > 0.0f
                               ? std::clamp(runtime.fadeElapsed / runtime.fadeDuration, 0.0f, 1.0f)
                               : 0.0f;
        auto sample = [&](const Playing& playing, float weight) {
            const AnimatorState& state = layer.states[static_cast<std::size_t>(playing.state)];
            const std::vector<int>* binding = stateBindings[i][static_cast<std::size_t>(playing.state)];
            if (!state.clip || !binding) return;
            float local =
                state.clip->SampleTime(playing.time, state.loop ? WrapMode::Loop : WrapMode::ClampForever);
            properties.Sample(*state.clip, *binding, local, weight, static_cast<int>(i));
        };
        sample(runtime.current, 1.0f - fade);
        if (runtime.next.state >= 0) sample(runtime.next, fade);
        properties.EndLayer(static_cast<int>(i), layerWeight);
    }
    properties.Apply();

    // Fired last, when no reference into layers is in use, because an operation may call Play or
    // cause a rebind.
    if (!passes.empty()) {
        // Copied: an event's operation may step this animator again.
        std::vector<AnimationClip::Pass> told = passes;
        AnimationClip::Fire(GetGameObject(), told);
    }
}

}  // namespace engine
