#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/reflect/EnumNames.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/OperationArgument.h"

namespace engine {

class GameObject;

// What a clip does when its time runs past its length.
enum class WrapMode {
    Once,          // stops at the end (a legacy state stops playing; an animator state holds its end)
    Loop,          // starts again from the beginning
    PingPong,      // plays backwards to the start, then forwards again
    ClampForever,  // holds the end pose and keeps playing; normalised time stays at 1 (0 backwards)
};
// The names clip files and the registry spell each mode with.
inline constexpr auto WrapModeNames = std::to_array<EnumName<WrapMode>>({
    {"Once", WrapMode::Once},
    {"Loop", WrapMode::Loop},
    {"PingPong", WrapMode::PingPong},
    {"ClampForever", WrapMode::ClampForever},
});

// What one group of curves drives.
enum class AnimatedChannel {
    Position,       // local position, curves x y z
    Rotation,       // local rotation as a quaternion, curves x y z w (normalised after sampling)
    EulerRotation,  // local rotation as Euler angles in degrees, curves x y z
    Scale,          // local scale, curves x y z
    Number,         // a number field of a component (or one part of a vector or colour field)
};

// Curves on one property of one object below the animated one.
struct ClipCurveSet {
    std::string path;  // child names from the animated object ("Body/Arm"); empty: the object itself
    AnimatedChannel channel = AnimatedChannel::Position;
    std::string component;          // the registered class, for Number
    std::string field;              // "intensity", or "color.a" for one part of a vector or colour field
    std::array<Curve, 4> curves;    // x y z w (Number uses the first)
    std::array<bool, 4> has{};      // which parts the file gives; the others keep the object's own value
    std::string where;              // file and JSON path, for messages
    mutable bool reported = false;  // a missing path or field is logged once, not once per animated object
};

// A call at a moment of the clip: a registered operation on the animated object's components.
struct ClipEvent {
    float time = 0.0f;  // seconds
    std::string operation;
    OperationArgument argument;  // Kind::None for an operation that takes none
    std::string where;
    mutable bool reported = false;
};

// A keyframed clip read from a ".anim.json" asset (see the README for the shape). Shared, read-only
// once loaded: every animator that plays it keeps its own bindings and times.
class AnimationClip {
public:
    std::string name;     // "name" in the file, else the file's stem
    float length = 0.0f;  // seconds; from the file, else the last key or event
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipCurveSet> curves;
    std::vector<ClipEvent> events;  // sorted by time
    std::string source;             // the file as messages name it

    // The time inside the clip that an unwrapped play time samples (seconds).
    float SampleTime(double time, WrapMode mode) const;

    // Every event the play time passes going from 'from' to 'to' (either direction), in the order they
    // are passed; an event is passed again on each loop. With includeFrom an event exactly at 'from'
    // counts (the first step after a play starts).
    struct Pass {
        double at;
        const ClipEvent* event;
    };
    void CollectPasses(double from, double to, WrapMode mode, bool includeFrom, std::vector<Pass>& out) const;

    // Calls each passed event's operation on every component of target that has it. An event that no
    // component answers, or whose argument does not fit, is logged once with its file and JSON path.
    static void Fire(GameObject& target, const std::vector<Pass>& passes);
};

// Reads a clip from its JSON form; problems are logged against source and the JSON path, and the parts
// that are fine are kept. Null only when the document is not an object.
std::shared_ptr<AnimationClip> ReadAnimationClip(const Json& document, const std::string& source,
                                                 const std::string& defaultName);
std::shared_ptr<AnimationClip> LoadAnimationClip(const std::filesystem::path& file);

}  // namespace engine
