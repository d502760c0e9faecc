/*
 * Turns a controller JSON document into an AnimatorController and answers lookups by name or id.
 * ReadAnimatorController reads the parameters first, because conditions store parameter indexes,
 * then hands the layers one by one to ReadLayer, which reads the states together with their
 * transitions. Destinations wait as names beside the transitions until the layer's states are
 * complete, and ResolveDestinations then swaps them for indexes. The JsonReader passed down
 * carries the current JSON path, held by the scope locals, so messages point at the failing
 * member. Entries that cannot be used are logged and skipped while their neighbours stay.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>

#include "engine/core/Log.h"

#include "engine/data/Resources.h"
#include "engine/reflect/JsonReader.h"

namespace engine {

// Bytes are taken as unsigned char so that UTF-8 bytes above 127 are not sign-extended into the
// upper bits, and the 32-bit unsigned product wraps by definition. The final cast keeps the bits,
// so ids can be negative: "a" gives 0xE40C292C, which is -468965076 as an int.
int HashAnimatorName(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// The returned position is what AnimatorCondition::parameter stores, so the parameter list must
// not be reordered once conditions have been read. The comparison is exact, including case.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Ids are hashes and are not checked for collisions when parameters are read; if two names shared
// an id, the earlier parameter would be found.
int AnimatorController::FindParameterById(int id) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// A layer index out of range gives -1, the same answer as an unknown state. During loading this
// searches only the states placed so far, which the duplicate check in ReadLayer relies on.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// The pointer refers into the given object and is good only while that document lives. A member
// written as null is still present and gives a non-null pointer, so callers that accept null must
// test for it themselves.
const Json* Member(const Json& object, std::string_view name) {
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// True means usable, not present: an absent member succeeds and leaves out at the default its
// owner gave it. A wrong type or a value below the minimum is logged, returns false and also
// leaves out untouched; a duration of -0.5 with minimum 0 ends this way.
bool ReadNumber(const Json& object, std::string_view name, float& out, JsonReader& reader,
                float minimum = -1e30f) {
    const Json* value = Member(object, name);
    if (!value) return true;
    auto scope = reader.Member(name);
    if (!value->is_number() || value->get<double>() < minimum) {
        // The limit is mentioned only when the caller set one; the default minimum merely stands
        // for no limit.
        reader.Expected(minimum > -1e30f ? fmt::format("a number, {} or more", minimum) : "a number", *value);
        return false;
    }
    out = value->get<float>();
    return true;
}

// Follows the same contract as ReadNumber: absent is success with out unchanged. The numbers 0 and
// 1 are not accepted as booleans.
bool ReadBool(const Json& object, std::string_view name, bool& out, JsonReader& reader) {
    const Json* value = Member(object, name);
    if (!value) return true;
    auto scope = reader.Member(name);
    if (!value->is_boolean()) {
        reader.Expected("true or false", *value);
        return false;
    }
    out = value->get<bool>();
    return true;
}

// Skipped entries leave no gap, so a parameter's index is its place among the kept ones, not in
// the JSON list: if the second of three entries is dropped, the third gets index 1.
void ReadParameters(const Json& list, AnimatorController& controller, JsonReader& reader) {
    if (!list.is_array()) {
        reader.Expected("a list of parameters", list);
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto item = reader.Index(i);
        const Json& json = list[i];
        const Json* name = json.is_object() ? Member(json, "name") : nullptr;
        const Json* type = json.is_object() ? Member(json, "type") : nullptr;
        if (!name || !name->is_string() || !type || !type->is_string()) {
            reader.Expected(
                "a parameter: {\"name\": ..., \"type\": \"Float\", \"Int\", \"Bool\" or \"Trigger\"}", json);
            continue;
        }
        AnimatorParameter parameter;
        parameter.name = name->get<std::string>();
        parameter.id = HashAnimatorName(parameter.name);
        const std::string& kind = type->get_ref<const std::string&>();
        if (kind == "Float") {
            parameter.type = AnimatorParameterType::Float;
        } else if (kind == "Int") {
            parameter.type = AnimatorParameterType::Int;
        } else if (kind == "Bool") {
            parameter.type = AnimatorParameterType::Bool;
        } else if (kind == "Trigger") {
            parameter.type = AnimatorParameterType::Trigger;
        } else {
            auto scope = reader.Member("type");
            reader.Expected("Float, Int, Bool or Trigger", *type);
            continue;
        }
        // The first parameter of a name wins. Without this check a second one would be stored but
        // never reached by FindParameter.
        if (controller.FindParameter(parameter.name) >= 0) {
            auto scope = reader.Member("name");
            reader.Error(
                fmt::format("a parameter named '{}' comes earlier; this one is dropped", parameter.name));
            continue;
        }
        // A default of the wrong type is logged, but the parameter stays with its built-in
        // default, so conditions naming it still resolve. A Float accepts 1 as well as 1.0, while
        // an Int refuses 1.0 because that is not stored as an integer.
        if (const Json* value = Member(json, "default")) {
            auto scope = reader.Member("default");
            if (parameter.type == AnimatorParameterType::Float && value->is_number())
                parameter.defaultFloat = value->get<float>();
            else if (parameter.type == AnimatorParameterType::Int && value->is_number_integer())
                parameter.defaultInt = value->get<int>();
            else if ((parameter.type == AnimatorParameterType::Bool ||
                      parameter.type == AnimatorParameterType::Trigger) &&
                     value->is_boolean())
                parameter.defaultBool = value->get<bool>();
            else
                reader.Expected(fmt::format("a default fitting a {} parameter", kind), *value);
        }
        controller.parameters.push_back(std::move(parameter));
    }
}

// Spelling and case must match exactly; anything else gives nullopt, which ReadCondition reports
// with the modes that suit the parameter's type.
std::optional<AnimatorConditionMode> ModeFromName(std::string_view name) {
    if (name == "If") return AnimatorConditionMode::If;
    if (name == "IfNot") return AnimatorConditionMode::IfNot;
    if (name == "Greater") return AnimatorConditionMode::Greater;
    if (name == "Less") return AnimatorConditionMode::Less;
    if (name == "Equals") return AnimatorConditionMode::Equals;
    if (name == "NotEqual") return AnimatorConditionMode::NotEqual;
    return std::nullopt;
}

// Binds one condition to a parameter index and checks its mode against that parameter's type. The
// controller's parameters must already be read. On false the condition may be half filled and must
// be discarded.
bool ReadCondition(const Json& json, const AnimatorController& controller, AnimatorCondition& condition,
                   JsonReader& reader) {
    if (!json.is_object()) {
        reader.Expected("a condition: {\"parameter\": name, \"mode\": ..., \"threshold\": number}", json);
        return false;
    }
    const Json* name = Member(json, "parameter");
    if (!name || !name->is_string()) {
        auto scope = reader.Member("parameter");
        reader.Expected("a parameter name", name ? *name : Json());
        return false;
    }
    condition.parameter = controller.FindParameter(name->get_ref<const std::string&>());
    if (condition.parameter < 0) {
        auto scope = reader.Member("parameter");
        reader.Error(fmt::format("no parameter is named '{}'; the transition is dropped",
                                 name->get_ref<const std::string&>()));
        return false;
    }
    const auto type = controller.parameters[static_cast<std::size_t>(condition.parameter)].type;
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    condition.mode = AnimatorConditionMode::If;
    if (const Json* mode = Member(json, "mode")) {
        auto scope = reader.Member("mode");
        auto parsed = mode->is_string() ? ModeFromName(mode->get_ref<const std::string&>()) : std::nullopt;
        // The checks narrow in turn, and each tests fits first so that an empty parsed is never
        // dereferenced. "Equals" on a Float passes the number check and fails the Float one;
        // "IfNot" on a Trigger fails because a trigger can only be tested for being set.
        bool fits = parsed.has_value();
        if (fits && flag)
            fits = *parsed == AnimatorConditionMode::If ||
                   (*parsed == AnimatorConditionMode::IfNot && type == AnimatorParameterType::Bool);
        if (fits && !flag)
            fits = *parsed != AnimatorConditionMode::If && *parsed != AnimatorConditionMode::IfNot;
        if (fits && type == AnimatorParameterType::Float)
            fits = *parsed == AnimatorConditionMode::Greater || *parsed == AnimatorConditionMode::Less;
        if (!fits) {
            reader.Expected(type == AnimatorParameterType::Trigger ? "If"
                            : type == AnimatorParameterType::Bool  ? "If or IfNot"
                            : type == AnimatorParameterType::Float ? "Greater or Less"
                                                                   : "Greater, Less, Equals or NotEqual",
                            *mode);
            return false;
        }
        // Without a mode, a Bool or Trigger keeps the If set above. A number has no such fallback,
        // since If does not fit it, and is refused below.
        condition.mode = *parsed;
    } else if (!flag) {
        auto scope = reader.Member("mode");
        reader.Error("a number parameter's condition needs a mode (Greater, Less, Equals or NotEqual)");
        return false;
    }
    // A missing threshold stays 0. It is read for Bool and Trigger conditions too, so a malformed
    // one fails those as well.
    return ReadNumber(json, "threshold", condition.threshold, reader);
}

// Reads "to" later, once every state of the layer is known.
struct PendingTransition {
    AnimatorTransition* transition;
    std::string destination;
};

// Fills everything but the destination index, handing the target's name back through destination.
// On false the caller must drop the transition, which may be partly filled.
bool ReadTransition(const Json& json, const AnimatorController& controller, AnimatorTransition& transition,
                    std::string& destination, bool fromAnyState, JsonReader& reader) {
    if (!json.is_object()) {
        reader.Expected(
            "a transition: {\"to\": state, \"conditions\": [...], \"exitTime\": ..., \"duration\": ...}",
            json);
        return false;
    }
    const Json* to = Member(json, "to");
    if (!to || !to->is_string()) {
        auto scope = reader.Member("to");
        reader.Expected("the name of a state in this layer", to ? *to : Json());
        return false;
    }
    destination = to->get<std::string>();
    // Failures are collected here instead of returning at once, so one load reports the problems
    // of several members.
    bool fits = true;
    if (const Json* conditions = Member(json, "conditions")) {
        auto scope = reader.Member("conditions");
        if (!conditions->is_array()) {
            reader.Expected("a list of conditions", *conditions);
            return false;
        }
        for (std::size_t i = 0; i < conditions->size(); ++i) {
            auto item = reader.Index(i);
            AnimatorCondition condition;
            if (!ReadCondition((*conditions)[i], controller, condition, reader)) {
                // One bad condition costs the whole transition: kept without it, the transition
                // would be taken in cases the missing condition was meant to exclude.
                fits = false;
                continue;
            }
            transition.conditions.push_back(condition);
        }
    }
    if (const Json* exitTime = Member(json, "exitTime")) {
        auto scope = reader.Member("exitTime");
        // An exit time of 0 counts as having one, which is why hasExitTime is separate from the
        // value. Null means the same as leaving the member out.
        if (exitTime->is_number() && exitTime->get<double>() >= 0.0) {
            transition.hasExitTime = true;
            transition.exitTime = exitTime->get<float>();
        } else if (!exitTime->is_null()) {
            reader.Expected("a normalised time, 0 or more, or null", *exitTime);
            fits = false;
        }
    }
    // The reader call stands left of && so that it runs, and logs, even when fits is already
    // false. Swapping the operands would skip the remaining members after the first failure.
    fits = ReadNumber(json, "duration", transition.duration, reader, 0.0f) && fits;
    fits = ReadNumber(json, "offset", transition.offset, reader, 0.0f) && fits;
    if (fromAnyState)
        fits = ReadBool(json, "canTransitionToSelf", transition.canTransitionToSelf, reader) && fits;
    if (!fits) return false;
    // With neither conditions nor an exit time, nothing would tell when the transition is due. An
    // empty conditions list counts as none.
    if (transition.conditions.empty() && !transition.hasExitTime) {
        reader.Error("a transition needs a condition or an exit time; it is dropped");
        return false;
    }
    return true;
}

// Appends to out and names in step, so names[i] always belongs to out[i]; a transition that fails
// to read adds to neither. Each pair holds the destination's name and the JSON path for a later
// message.
void ReadTransitions(const Json& list, const AnimatorController& controller,
                     std::vector<AnimatorTransition>& out,
                     std::vector<std::pair<std::string, std::string>>& names, bool fromAnyState,
                     JsonReader& reader) {
    if (!list.is_array()) {
        reader.Expected("a list of transitions", list);
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto item = reader.Index(i);
        AnimatorTransition transition;
        std::string destination;
        if (!ReadTransition(list[i], controller, transition, destination, fromAnyState, reader)) continue;
        out.push_back(std::move(transition));
        auto scope = reader.Member("to");
        // The path is captured now, while the reader still stands at "to"; by the time the name is
        // resolved, the reader has moved on.
        names.emplace_back(std::move(destination), reader.Where());
    }
}

// Needs names as ReadTransitions left them, one per transition. Dropping entries shortens only
// transitions, so the pairing is gone afterwards and a list can be resolved just once. With states
// Idle and Run, the names Run, Fly, Idle become destination 1, a logged drop, and destination 0,
// in that order.
void ResolveDestinations(std::vector<AnimatorTransition>& transitions,
                         const std::vector<std::pair<std::string, std::string>>& names,
                         const AnimatorLayer& layer, const AnimatorController& controller, int layerIndex) {
    std::vector<AnimatorTransition> kept;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        int state = controller.FindState(layerIndex, names[i].first);
        if (state < 0) {
            Log::Error("{}: no state is named '{}' in the layer '{}'; the transition is dropped",
                       names[i].second, names[i].first, layer.name);
            continue;
        }
        transitions[i].destination = state;
        kept.push_back(std::move(transitions[i]));
    }
    transitions = std::move(kept);
}

void ReadLayer(const Json& json, AnimatorController& controller, JsonReader& reader) {
    if (!json.is_object()) {
        reader.Expected("a layer: {\"name\": ..., \"weight\": ..., \"defaultState\": ..., \"states\": [...]}",
                        json);
        return;
    }
    AnimatorLayer layer;
    const Json* name = Member(json, "name");
    if (!name || !name->is_string()) {
        auto scope = reader.Member("name");
        reader.Expected("the layer's name", name ? *name : Json());
        return;
    }
    layer.name = name->get<std::string>();
    // The result is ignored on purpose of keeping the layer: a bad weight is logged and the
    // default stays.
    ReadNumber(json, "weight", layer.defaultWeight, reader, 0.0f);
    const int layerIndex = static_cast<int>(controller.layers.size());
    controller.layers.push_back(layer);  // so states can be looked up while transitions are read
    // This reference points into controller.layers, so no layer may be added while it is in use,
    // and each pop_back below must be followed by a return.
    AnimatorLayer& placed = controller.layers.back();

    // Holds one entry per kept state, at the same index as in placed.states.
    std::vector<std::vector<std::pair<std::string, std::string>>> stateNames;
    const Json* states = Member(json, "states");
    if (!states || !states->is_array() || states->empty()) {
        auto scope = reader.Member("states");
        reader.Expected("a list of at least one state", states ? *states : Json());
        // Removes the layer placed above, so a refused layer leaves no empty slot and the next one
        // takes its index.
        controller.layers.pop_back();
        return;
    }
    {
        auto scope = reader.Member("states");
        for (std::size_t i = 0; i < states->size(); ++i) {
            auto item = reader.Index(i);
            const Json& stateJson = (*states)[i];
            const Json* stateName = stateJson.is_object() ? Member(stateJson, "name") : nullptr;
            if (!stateName || !stateName->is_string()) {
                reader.Expected("a state: {\"name\": ..., \"clip\": path, \"speed\": ..., \"loop\": ...}",
                                stateJson);
                continue;
            }
            AnimatorState state;
            state.name = stateName->get<std::string>();
            if (controller.FindState(layerIndex, state.name) >= 0) {
                auto nameScope = reader.Member("name");
                reader.Error(fmt::format(
                    "a state named '{}' comes earlier in this layer; this one is dropped", state.name));
                continue;
            }
            state.nameHash = HashAnimatorName(state.name);
            // The layer Base and the state Run are hashed as "Base.Run", which tells apart states
            // of the same name in different layers.
            state.fullPathHash = HashAnimatorName(placed.name + "." + state.name);
            if (const Json* clip = Member(stateJson, "clip"); clip && !clip->is_null()) {
                auto clipScope = reader.Member("clip");
                if (!clip->is_string()) {
                    reader.Expected("the resources path of a clip", *clip);
                } else {
                    // A clip that is not found leaves the pointer null; the state stays in place,
                    // so transitions to it still resolve.
                    state.clip = Resources::Load<AnimationClip>(clip->get<std::string>());
                    if (!state.clip)
                        reader.Error(fmt::format("expected the resources path of a clip; '{}' was not found",
                                                 clip->get_ref<const std::string&>()));
                }
            }
            // The clip's wrap mode supplies the default, so this must follow the clip's loading
            // and precede ReadBool, which overwrites it only when "loop" is given. A looping clip
            // with "loop": false therefore plays once.
            state.loop = state.clip && state.clip->wrapMode == WrapMode::Loop;
            ReadNumber(stateJson, "speed", state.speed, reader);
            ReadBool(stateJson, "loop", state.loop, reader);
            placed.states.push_back(std::move(state));
            // Added even for a state without transitions, as skipping one would shift the names of
            // the states after it.
            stateNames.emplace_back();
            if (const Json* transitions = Member(stateJson, "transitions")) {
                auto listScope = reader.Member("transitions");
                ReadTransitions(*transitions, controller, placed.states.back().transitions, stateNames.back(),
                                false, reader);
            }
        }
    }
    if (placed.states.empty()) {
        controller.layers.pop_back();
        return;
    }
    std::vector<std::pair<std::string, std::string>> anyNames;
    if (const Json* any = Member(json, "anyState")) {
        auto scope = reader.Member("anyState");
        ReadTransitions(*any, controller, placed.anyStateTransitions, anyNames, true, reader);
    }
    // Runs after the whole state list is read, so a transition may name a state that comes later
    // in the file or the very state it leaves.
    for (std::size_t i = 0; i < placed.states.size(); ++i)
        ResolveDestinations(placed.states[i].transitions, stateNames[i], placed, controller, layerIndex);
    ResolveDestinations(placed.anyStateTransitions, anyNames, placed, controller, layerIndex);
    if (const Json* defaultState = Member(json, "defaultState")) {
        auto scope = reader.Member("defaultState");
        // The index is looked up among the kept states, so dropped entries cannot shift it. A
        // value that is not a string takes the same path as an unknown name and leaves the default
        // at 0.
        int found = defaultState->is_string()
                        ? controller.FindState(layerIndex, defaultState->get_ref<const std::string&>())
                        : -1;
        if (found < 0)
            reader.Error(fmt::format("no state is named {} in this layer; the first state is the default",
                                     defaultState->dump()));
        else
            placed.defaultState = found;
    }
}

}  // namespace

std::shared_ptr<AnimatorController> ReadAnimatorController(const Json& document, const std::string& source) {
    JsonReader reader(source);
    if (!document.is_object()) {
        reader.Expected("a controller: {\"parameters\": [...], \"layers\": [...]}", document);
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->source = source;
    // Parameters first, whatever the member order: conditions name them.
    if (const Json* parameters = Member(document, "parameters")) {
        auto scope = reader.Member("parameters");
        ReadParameters(*parameters, *controller, reader);
    }
    // Layers keep the order of their list, which decides which one overrides which. Unknown
    // members only draw a warning.
    for (const auto& [key, value] : document.items()) {
        if (key == "parameters") continue;
        auto scope = reader.Member(key);
        if (key == "layers") {
            if (!value.is_array()) {
                reader.Expected("a list of layers", value);
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                auto item = reader.Index(i);
                ReadLayer(value[i], *controller, reader);
            }
        } else {
            reader.Warning(fmt::format("a controller has no member '{}'; it is ignored", key));
        }
    }
    if (controller->layers.empty())
        reader.Error("the controller has no usable layer; its animators do nothing");
    return controller;
}

// Null when the file yields no document or its top level is not an object; a controller with no
// usable layers still comes back non-null.
std::shared_ptr<AnimatorController> LoadAnimatorController(const std::filesystem::path& file) {
    auto document = Resources::ReadJsonFile(file);
    if (!document) return nullptr;
    return ReadAnimatorController(*document, Resources::DisplayName(file));
}

}  // namespace engine
