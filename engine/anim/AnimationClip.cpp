/*
 * Reads animation clips from JSON, maps play time to clip time, and finds and fires the events
 * that a step of play passes. LoadAnimationClip reads the file and ReadAnimationClip builds the
 * clip; an unusable curve set or event is left out while the rest still loads. In play, the caller
 * keeps an unwrapped time, gives it to SampleTime for the pose, and gives the span of each step to
 * CollectPasses, which appends Pass entries for Fire. Those entries point at the clip's own
 * events, so the clip must live, with its event list unchanged, until Fire returns.
 */
#include "engine/anim/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// A frame this long would pass a tiny looping clip's events thousands of times; beyond this many passes
// in one step the rest are dropped with a warning.
constexpr std::size_t MaxPassesPerStep = 4096;

struct ChannelName {
    std::string_view name;
    AnimatedChannel channel;
};
constexpr ChannelName ChannelNames[] = {
    {"localPosition", AnimatedChannel::Position},
    {"localRotation", AnimatedChannel::Rotation},
    {"localEulerAngles", AnimatedChannel::EulerRotation},
    {"localScale", AnimatedChannel::Scale},
};

// The index is the slot in a set's curves and has arrays. Rotation reads four of these members,
// the other transform channels the first three.
constexpr std::string_view Axes[] = {"x", "y", "z", "w"};

// Straight lines between keys: each key's tangents become the slopes of the segments beside it.
void MakeLinear(Curve& curve) {
    std::vector<Keyframe> keys = curve.Keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Keys (0 s, 0), (1 s, 2), (3 s, 2) give the middle key an in tangent of 2 and an out
        // tangent of 0. Two keys at the same time get slope 0 instead of a division by zero.
        auto slope = [&](std::size_t a, std::size_t b) {
            float span = keys[b].time - keys[a].time;
            return span > 0.0f ? (keys[b].value - keys[a].value) / span : 0.0f;
        };
        keys[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
        keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : 0.0f;
    }
    curve = Curve(std::move(keys));
}

// Takes the last key as the latest one, so it relies on the keys being in time order. An empty
// curve counts as 0.
float LastKeyTime(const Curve& curve) {
    return curve.Keys().empty() ? 0.0f : curve.Keys().back().time;
}

// A missing member returns false without a report, since a transform set may leave axes out; the
// caller decides whether too little was given.
bool ReadCurveMember(const Json& set, std::string_view member, Curve& curve, bool linear,
                     JsonReader& reader) {
    auto found = set.find(member);
    if (found == set.end()) return false;
    auto scope = reader.Member(member);
    if (!FieldTraits<Curve>::Read(*found, curve, reader)) return false;
    if (linear) MakeLinear(curve);
    return true;
}

// The set joins the clip only at the very end, so each early return drops the whole set and leaves
// the clip's other sets alone.
void ReadCurveSet(const Json& json, AnimationClip& clip, JsonReader& reader) {
    if (!json.is_object()) {
        reader.Expected("a curve set: {\"path\": ..., \"property\": ..., \"x\": [keys], ...}", json);
        return;
    }
    ClipCurveSet set;
    set.where = reader.Where();
    if (auto path = json.find("path"); path != json.end()) {
        auto scope = reader.Member("path");
        if (!path->is_string()) {
            reader.Expected("the child names from the animated object, as \"Body/Arm\"", *path);
            return;
        }
        set.path = path->get<std::string>();
    }
    auto property = json.find("property");
    if (property == json.end() || !property->is_string()) {
        auto scope = reader.Member("property");
        reader.Expected("localPosition, localRotation, localEulerAngles, localScale or a component's field",
                        property == json.end() ? Json() : *property);
        return;
    }
    const std::string& propertyName = property->get_ref<const std::string&>();
    auto component = json.find("component");
    bool linear = false;
    // A wrong value here does not drop the set: linear stays false and the curves keep the
    // tangents they were read with.
    if (auto interpolation = json.find("interpolation"); interpolation != json.end()) {
        auto scope = reader.Member("interpolation");
        if (*interpolation == "linear") {
            linear = true;
        } else if (*interpolation != "smooth") {
            reader.Expected("\"linear\" or \"smooth\"", *interpolation);
        }
    }
    // The presence of "component" decides how "property" is read: with it, as the name of a field
    // in that class; without it, as one of the four names in ChannelNames. Only the class is
    // checked here, not the field.
    if (component != json.end()) {
        auto scope = reader.Member("component");
        if (!component->is_string()) {
            reader.Expected("a registered component class", *component);
            return;
        }
        set.channel = AnimatedChannel::Number;
        set.component = component->get<std::string>();
        set.field = propertyName;
        if (!reader.Registry().Find(set.component)) {
            reader.Error(fmt::format("no class is registered as '{}'", set.component));
            return;
        }
    } else {
        auto channel = std::find_if(std::begin(ChannelNames), std::end(ChannelNames),
                                    [&](const ChannelName& entry) { return entry.name == propertyName; });
        if (channel == std::end(ChannelNames)) {
            auto scope = reader.Member("property");
            reader.Expected(
                "localPosition, localRotation, localEulerAngles or localScale (or a \"component\" with one "
                "of "
                "its number fields)",
                *property);
            return;
        }
        set.channel = channel->channel;
    }
    if (set.channel == AnimatedChannel::Number) {
        set.has[0] = ReadCurveMember(json, "curve", set.curves[0], linear, reader);
        if (!set.has[0]) {
            reader.Error("a component field's curve set needs \"curve\": [keys]");
            return;
        }
    } else {
        // One axis is enough, and has records which were given: a localEulerAngles set with only
        // "y" is kept with just slot 1 marked.
        int parts = set.channel == AnimatedChannel::Rotation ? 4 : 3;
        bool any = false;
        for (int i = 0; i < parts; ++i) {
            set.has[i] = ReadCurveMember(json, Axes[i], set.curves[i], linear, reader);
            any = any || set.has[i];
        }
        if (!any) {
            reader.Error(fmt::format("the curve set on {} gives no curve (\"x\", \"y\", \"z\"{})",
                                     propertyName, parts == 4 ? ", \"w\"" : ""));
            return;
        }
    }
    clip.curves.push_back(std::move(set));
}

bool ReadArgument(const Json& json, OperationArgument& argument, JsonReader& reader) {
    // Null counts as no argument and leaves the default in place.
    if (json.is_null()) return true;
    if (json.is_object() && json.size() == 1) {
        const std::string& kind = json.begin().key();
        const Json& value = json.begin().value();
        if (kind == "bool" && value.is_boolean()) {
            argument = OperationArgument::FromBool(value.get<bool>());
            return true;
        }
        // The kinds differ in strictness: {"int": 2.5} is refused, while {"float": 2} is accepted
        // because a whole number is a number too.
        if (kind == "int" && value.is_number_integer()) {
            argument = OperationArgument::FromInt(value.get<long long>());
            return true;
        }
        if (kind == "float" && value.is_number()) {
            argument = OperationArgument::FromFloat(value.get<double>());
            return true;
        }
        if (kind == "string" && value.is_string()) {
            argument = OperationArgument::FromString(value.get<std::string>());
            return true;
        }
    }
    reader.Expected("one constant: {\"bool\": ...}, {\"int\": ...}, {\"float\": ...} or {\"string\": ...}",
                    json);
    return false;
}

void ReadEvent(const Json& json, AnimationClip& clip, JsonReader& reader) {
    if (!json.is_object()) {
        reader.Expected("an event: {\"time\": seconds, \"operation\": name, \"argument\": ...}", json);
        return;
    }
    ClipEvent event;
    auto time = json.find("time");
    // A time beyond the clip's length is accepted, as the length may not have been read yet;
    // CollectPasses moves such an event to the end.
    if (time == json.end() || !time->is_number() || time->get<double>() < 0.0) {
        auto scope = reader.Member("time");
        reader.Expected("a time in seconds, 0 or more", time == json.end() ? Json() : *time);
        return;
    }
    event.time = time->get<float>();
    auto operation = json.find("operation");
    {
        // where is taken inside this scope so that the messages from Fire point at the operation's
        // name. The block closes the scope before the argument opens its own.
        auto scope = reader.Member("operation");
        event.where = reader.Where();
        if (operation == json.end() || !operation->is_string() ||
            operation->get_ref<const std::string&>().empty()) {
            reader.Expected("the name of a registered operation",
                            operation == json.end() ? Json() : *operation);
            return;
        }
    }
    event.operation = operation->get<std::string>();
    if (auto argument = json.find("argument"); argument != json.end()) {
        auto scope = reader.Member("argument");
        if (!ReadArgument(*argument, event.argument, reader)) return;
    }
    clip.events.push_back(std::move(event));
}

// Points start + k * period (only start itself when period is 0) lying in the span
// between from and to, in the direction of travel.
void AddPoints(double start, double period, double from, double to, bool includeFrom, const ClipEvent* event,
               std::vector<AnimationClip::Pass>& out) {
    const bool forward = to >= from;
    // The point a step starts from is left out and the one it ends on is counted, so an event at
    // 1.0 is passed once by the steps 0.9 to 1.0 and 1.0 to 1.1. includeFrom adds the starting
    // point for a state that has just begun.
    auto inside = [&](double at) {
        if (forward) return (at > from || (includeFrom && at == from)) && at <= to;
        return (at < from || (includeFrom && at == from)) && at >= to;
    };
    if (period <= 0.0) {
        if (inside(start)) out.push_back({start, event});
        return;
    }
    // For start 0.5, period 2 and a span from 3 to 5, first is ceil(1.25) = 2, which gives the
    // point 4.5; the next, 6.5, is past high and ends the loop.
    double low = std::min(from, to);
    double high = std::max(from, to);
    // Whole periods from the event's own time on; before it only once the play time is below 0 (a loop
    // played backwards), so an event at a loop's end is not also passed at its start.
    double first = std::ceil((low - start) / period);
    // In a 2 s loop with an event at 2, a first step from 0 would give k = -1 and so a pass at 0.
    // Raising k to 0 puts the first pass at 2.
    if (low >= 0.0) first = std::max(first, 0.0);
    for (double k = first;; k += 1.0) {
        double at = start + k * period;
        if (at > high) break;
        if (inside(at)) out.push_back({at, event});
        // Bounds the work of a huge step. Starting from an empty list, it stops one entry over the
        // limit, and that extra entry is how CollectPasses knows to warn and trim.
        if (out.size() > MaxPassesPerStep) return;
    }
}

}  // namespace

float AnimationClip::SampleTime(double time, WrapMode mode) const {
    if (length <= 0.0f) return 0.0f;
    const double span = length;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of time, so negative results are shifted up: at length 2, -0.5
            // becomes 1.5. A time of exactly 2 becomes 0, the start of the next round.
            double wrapped = std::fmod(time, span);
            if (wrapped < 0.0) wrapped += span;
            return static_cast<float>(wrapped);
        }
        case WrapMode::PingPong: {
            // One turn is there and back: at length 2, time 3 lies on the way back and gives 4 - 3
            // = 1. Times below 0 mirror those above.
            double wrapped = std::fmod(std::abs(time), 2.0 * span);
            return static_cast<float>(wrapped <= span ? wrapped : 2.0 * span - wrapped);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return static_cast<float>(std::clamp(time, 0.0, span));
    }
    return 0.0f;
}

void AnimationClip::CollectPasses(double from, double to, WrapMode mode, bool includeFrom,
                                  std::vector<Pass>& out) const {
    // from and to are unwrapped play times. A paused state passes nothing, unless it is fresh and
    // an event lies exactly where it stands.
    if (events.empty() || (from == to && !includeFrom)) return;
    const std::size_t before = out.size();
    const double span = length;
    for (const ClipEvent& event : events) {
        // An event later than the end is passed at the end: 3 s in a 2 s clip counts as 2 s.
        const double at = std::min<double>(event.time, span);
        switch (mode) {
            case WrapMode::Loop:
                if (span > 0.0) {
                    AddPoints(at, span, from, to, includeFrom, &event, out);
                    break;
                }
                [[fallthrough]];
            case WrapMode::Once:
            case WrapMode::ClampForever:
                AddPoints(at, 0.0, from, to, includeFrom, &event, out);
                break;
            case WrapMode::PingPong:
                if (span <= 0.0) {
                    AddPoints(at, 0.0, from, to, includeFrom, &event, out);
                    break;
                }
                // With length 2 and an event at 0.5, this call gives 0.5, 4.5 and so on; the call
                // for the way back gives 3.5, 7.5 and so on.
                AddPoints(at, 2.0 * span, from, to, includeFrom, &event, out);
                // On the way back; an event at either end is passed once per turn.
                if (at > 0.0 && at < span)
                    AddPoints(2.0 * span - at, 2.0 * span, from, to, includeFrom, &event, out);
                break;
        }
        if (out.size() - before > MaxPassesPerStep) {
            Log::Warning("{}: one step passed its events more than {} times; the rest are dropped", source,
                         MaxPassesPerStep);
            out.resize(before + MaxPassesPerStep);
            break;
        }
    }
    const bool forward = to >= from;
    // Sorts only what this call appended, since out may already hold another clip's passes. The
    // order follows the direction of play, and being stable it keeps events of the same moment in
    // list order.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(),
                     [forward](const Pass& a, const Pass& b) { return forward ? a.at < b.at : a.at > b.at; });
}

// Offers each pass to every component of the target, so several may answer one event. The reported
// flag sits in the event itself, which objects playing the same clip share, so a faulty event is
// logged once and not per object or loop.
void AnimationClip::Fire(GameObject& target, const std::vector<Pass>& passes) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const Pass& pass : passes) {
        const ClipEvent& event = *pass.event;
        bool answered = false;
        bool misfit = false;
        // A snapshot: an operation may add or remove components.
        std::vector<Ref<Component>> components;
        components.reserve(target.Components().size());
        for (const auto& component : target.Components()) components.emplace_back(component.get());
        for (const auto& handle : components) {
            Component* component = handle.Get();
            // An operation called earlier may have destroyed a component in the snapshot.
            if (!component || component->IsPendingDestroy()) continue;
            const TypeInfo* type = registry.Find(std::type_index(typeid(*component)));
            if (!type) continue;
            auto found = type->FindOperation(event.operation);
            if (!found) continue;
            const OperationInfo& operation = *found->operation;
            const bool given = event.argument.GetKind() != OperationArgument::Kind::None;
            // An argument must be given exactly when the operation takes one, and be of a kind it
            // accepts. A mismatch skips this component but not the others, and misfit holds back
            // the "no component" message below.
            if (given != operation.takesArgument ||
                (given && !operation.accepts(event.argument.GetKind(), nullptr))) {
                misfit = true;
                if (!event.reported) {
                    event.reported = true;
                    Log::Error("{}: {}.{} takes {}, not {}", event.where, type->Name(), operation.name,
                               operation.takesArgument ? operation.parameterName : "no argument",
                               event.argument.Describe());
                }
                continue;
            }
            void* self = found->owner->FromObject(component);
            if (!self) continue;
            answered = true;
            // A throwing operation is logged and the remaining components and passes still get
            // their turn.
            try {
                operation.invoke(self, given ? &event.argument : nullptr);
            } catch (const std::exception& error) {
                Log::Error("Exception in the animation event {} of {} ({}): {}", event.operation,
                           component->DisplayName(), type->Name(), error.what());
            }
        }
        if (!answered && !misfit && !event.reported) {
            event.reported = true;
            Log::Error("{}: no component of '{}' has an operation named '{}'", event.where, target.Name(),
                       event.operation);
        }
    }
}

// Returns null only when the document is not an object. A member with a wrong value is reported
// and keeps its default, so the caller may receive a clip that is only partly filled.
std::shared_ptr<AnimationClip> ReadAnimationClip(const Json& document, const std::string& source,
                                                 const std::string& defaultName) {
    JsonReader reader(source);
    if (!document.is_object()) {
        reader.Expected(
            "a clip: {\"length\": seconds, \"wrapMode\": ..., \"curves\": [...], \"events\": [...]}",
            document);
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->source = source;
    clip->name = defaultName;
    bool hasLength = false;
    for (const auto& [key, value] : document.items()) {
        auto scope = reader.Member(key);
        if (key == "name") {
            if (value.is_string())
                clip->name = value.get<std::string>();
            else
                reader.Expected("a name", value);
        } else if (key == "length") {
            if (value.is_number() && value.get<double>() >= 0.0) {
                clip->length = value.get<float>();
                hasLength = true;
            } else {
                reader.Expected("a length in seconds, 0 or more", value);
            }
        } else if (key == "wrapMode") {
            auto mode = value.is_string() ? ValueIn(WrapModeNames, value.get_ref<const std::string&>())
                                          : std::nullopt;
            if (mode)
                clip->wrapMode = *mode;
            else
                reader.Expected(NamesInWords(WrapModeNames), value);
        } else if (key == "curves" || key == "events") {
            if (!value.is_array()) {
                reader.Expected("a list", value);
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                auto item = reader.Index(i);
                if (key == "curves")
                    ReadCurveSet(value[i], *clip, reader);
                else
                    ReadEvent(value[i], *clip, reader);
            }
        } else {
            reader.Warning(fmt::format("a clip has no member '{}'; it is ignored", key));
        }
    }
    // Done after the loop because members may come in any order. With keys ending at 1.5 s and an
    // event at 2 s the length becomes 2; a length given as 0 is kept.
    if (!hasLength) {
        float last = 0.0f;
        for (const auto& set : clip->curves)
            for (const auto& curve : set.curves) last = std::max(last, LastKeyTime(curve));
        for (const auto& event : clip->events) last = std::max(last, event.time);
        clip->length = last;
    }
    // Events at the same time stay in file order, which the stable sort in CollectPasses then
    // preserves when they fire.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return clip;
}

std::shared_ptr<AnimationClip> LoadAnimationClip(const std::filesystem::path& file) {
    auto document = Resources::ReadJsonFile(file);
    if (!document) return nullptr;
    std::string stem = file.filename().string();
    // Cuts at the first dot, not the last, so "walk.clip.json" gives "walk". It is only the
    // default; a "name" in the document replaces it.
    if (auto dot = stem.find('.'); dot != std::string::npos) stem.erase(dot);
    return ReadAnimationClip(*document, Resources::DisplayName(file), stem);
}

}  // namespace engine
