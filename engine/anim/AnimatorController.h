#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/reflect/Json.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int id = 0;  // HashAnimatorName(name)
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int destination = -1;  // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalised time of the source state; below 1 it is met again on every loop at that fraction.
    float exitTime = 1.0f;
    float duration = 0.0f;             // seconds of cross-fade; 0 switches at once
    float offset = 0.0f;               // normalised time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;                     // HashAnimatorName(name)
    int fullPathHash = 0;                 // HashAnimatorName("Layer Name.State")
    std::shared_ptr<AnimationClip> clip;  // none: the state drives nothing (an empty action slot)
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;  // the first layer is always at full weight
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
};

// The id of a parameter or state name, as parameters and state queries take it. FNV-1a over the
// UTF-8 bytes, so the same name gives the same id in every run and on every platform.
int HashAnimatorName(std::string_view name);

// A ".controller.json" asset: parameters, then layers in override order, each a state machine (see the
// README for the shape). Read-only once loaded; each Animator keeps its own parameter values and states.
class AnimatorController {
public:
    std::string source;  // the file, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view name) const;  // -1 when absent
    int FindParameterById(int id) const;
    int FindLayer(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;
};

// Problems are logged with source and the JSON path; a transition, condition or state that names
// something missing is dropped and the rest is kept. Null only when the document is not an object.
std::shared_ptr<AnimatorController> ReadAnimatorController(const Json& document, const std::string& source);
std::shared_ptr<AnimatorController> LoadAnimatorController(const std::filesystem::path& file);

}  // namespace engine
