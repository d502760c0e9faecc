/*
 * Loads, checks, runs and saves the calls that a hook makes on scene objects. ReadHookCalls fills
 * the list, and for each well-formed call defers a check until references are set; ResolveHookCall
 * then looks up the operation and stores it in the call. RunHookCall uses only that stored result,
 * so a call that was not resolved does nothing. The broken flag ties the steps together: any
 * failure sets it, and only a complete resolve clears it. Broken calls stay in the list, so the
 * others keep their places.
 */
#include "engine/reflect/Hook.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"

namespace engine::detail {

namespace {
constexpr std::string_view CallForm =
    "a call: {\"target\": id, \"component\": class, \"operation\": name, \"argument\": ...}";
constexpr std::string_view ArgumentForm =
    "\"dynamic\", \"none\" or one constant: {\"bool\": ...}, {\"int\": ...}, {\"float\": ...}, {\"string\": "
    "...}, "
    "{\"object\": id} or {\"asset\": path}";

std::string CallName(const HookCall& call) {
    return call.component.empty() ? call.operation : fmt::format("{}.{}", call.component, call.operation);
}

// The static string lets the function return a reference even when the call has no location.
const std::string& WhereOf(const std::shared_ptr<const std::string>& where) {
    static const std::string none;
    return where ? *where : none;
}

// A hook may run very often, so the flag in the call limits this kind of failure to one log line
// per call.
void ReportOnce(HookCall& call, std::string_view message) {
    if (call.reported) return;
    call.reported = true;
    Log::Error("{}: {}; the call is skipped", WhereOf(call.where), message);
}

// Every instance of a template reads its calls at the same few places, so the last few locations are
// kept and handed out again rather than built anew for each call.
std::shared_ptr<const std::string> SharedWhere(const JsonReader& reader) {
    thread_local std::string text;
    thread_local std::array<std::shared_ptr<const std::string>, 8> recent;
    thread_local std::size_t next = 0;
    text.clear();
    reader.AppendWhere(text);
    for (const auto& kept : recent)
        if (kept && *kept == text) return kept;
    auto made = std::make_shared<const std::string>(text);
    recent[next] = made;
    // Slots are reused in a ring: the ninth different location overwrites the first. Calls that
    // hold the replaced string keep it alive through their own pointers.
    next = (next + 1) % recent.size();
    return made;
}

// Sets the mode and, for a constant, its value. The mode may already say Constant when the
// constant turns out not to fit; the caller marks the call broken on false, so it is not run that
// way.
bool ReadArgument(const Json& json, HookCall& call, JsonReader& reader) {
    using Mode = HookCall::ArgumentMode;
    // Compared as strings: comparing with a literal would build a JSON value for it each time.
    const std::string* word = json.is_string() ? &json.get_ref<const std::string&>() : nullptr;
    if (json.is_null() || (word && *word == "none")) {
        call.mode = Mode::None;
        return true;
    }
    if (word && *word == "dynamic") {
        call.mode = Mode::Dynamic;
        return true;
    }
    if (!json.is_object() || json.size() != 1) {
        reader.Expected(ArgumentForm, json);
        return false;
    }
    const std::string& kind = json.begin().key();
    const Json& value = json.begin().value();
    call.mode = Mode::Constant;
    // The key and the type of the value must agree. {"float": 3} is accepted because any number
    // will do, while {"int": 3.5} matches no branch and is reported.
    if (kind == "bool" && value.is_boolean()) {
        call.constant = OperationArgument::FromBool(value.get<bool>());
    } else if (kind == "int" && value.is_number_integer()) {
        call.constant = OperationArgument::FromInt(value.get<long long>());
    } else if (kind == "float" && value.is_number()) {
        call.constant = OperationArgument::FromFloat(value.get<double>());
    } else if (kind == "string" && value.is_string()) {
        call.constant = OperationArgument::FromString(value.get<std::string>());
    } else if (kind == "asset" && value.is_string()) {
        call.constant = OperationArgument::FromAssetPath(value.get<std::string>());
    } else if (kind == "object" && (value.is_number_integer() || value.is_null())) {
        // The constant is made an object argument holding null first, and ReadReference then gets
        // the slot inside it. That slot is part of the call, one more reason why the call must not
        // move while references are pending.
        call.constant = OperationArgument::FromObject(nullptr);
        auto scope = reader.Member("object");
        reader.ReadReference(value, call.constant.ObjectSlot());
    } else {
        reader.Expected(ArgumentForm, json);
        return false;
    }
    return true;
}

bool ReadCall(const Json& json, HookCall& call, const HookSignature& hook, JsonReader& reader) {
    // Stored before any check, so that even a call that turns out broken knows where it was read.
    call.where = SharedWhere(reader);
    if (!json.is_object()) {
        reader.Expected(CallForm, json);
        call.broken = true;
        return false;
    }
    bool fits = true;
    bool hasTarget = false;
    for (const auto& [name, value] : json.items()) {
        auto scope = reader.Member(name);
        if (name == "target") {
            // Notes that a target was written at all. Whether it leads to an existing object is
            // known only later, so a missing or null target can be reported now and an unresolved
            // one in the deferred step.
            hasTarget = !value.is_null();
            // The read stands to the left of the && so that it runs even after an earlier member
            // failed; the other way round, later errors would go unreported.
            fits = reader.ReadReference(value, call.target) && fits;
        } else if (name == "component" || name == "operation") {
            if (!value.is_string()) {
                reader.Expected(name == "component" ? "a class or interface name" : "an operation name",
                                value);
                fits = false;
            } else {
                (name == "component" ? call.component : call.operation) = value.get<std::string>();
            }
        } else if (name == "argument") {
            fits = ReadArgument(value, call, reader) && fits;
        } else {
            reader.Warning(fmt::format("a call has no member '{}'; it is ignored", name));
        }
    }
    if (!fits) {
        call.broken = true;
        return false;
    }
    if (!hasTarget) {
        reader.Error(fmt::format("the call {} has no target", CallName(call)));
        call.broken = true;
        return false;
    }
    // Checked once the target exists: with no component named, its own class has the operation.
    // Two pointers: small enough for the fixup to hold without allocating.
    reader.Defer([&call, signature = &hook](JsonReader& later) {
        if (!call.target) {
            call.broken = true;  // the reference itself was reported
            return;
        }
        std::string problem = ResolveHookCall(call, later.Registry(), *signature);
        if (!problem.empty()) {
            call.broken = true;
            later.Error(problem);
        }
    });
    return true;
}
}  // namespace

// Returns an empty text on success and otherwise the problem, which the caller reports. It can be
// run again on the same call, as it starts by dropping the earlier result.
std::string ResolveHookCall(HookCall& call, const TypeRegistry& registry, const HookSignature& hook) {
    using Mode = HookCall::ArgumentMode;
    call.resolved = nullptr;
    // Set up front so that each early return below leaves the call unusable; only the end of the
    // function clears it.
    call.broken = true;
    if (call.operation.empty()) return "the call names no operation";
    const TypeInfo* searched = nullptr;
    if (!call.component.empty()) {
        // With a component named, the operation is looked up in that class or interface and the
        // target is not examined. Whether the target has such a component is found out in
        // RunHookCall.
        call.componentType = registry.Find(call.component);
        if (!call.componentType)
            return fmt::format("the call {}: no class or interface is registered as '{}'", CallName(call),
                               call.component);
        searched = call.componentType;
    } else {
        call.componentType = nullptr;
        Object* target = call.target.Get();
        if (!target) return fmt::format("the call {} has no target", CallName(call));
        // typeid on the dereferenced pointer gives the object's real class, so operations of a
        // derived class are found although the target is held as an Object.
        searched = registry.Find(std::type_index(typeid(*target)));
        if (!searched)
            return fmt::format("the call {}: the target's class {} is not registered", CallName(call),
                               SimpleTypeName(typeid(*target)));
    }
    auto found = searched->FindOperation(call.operation);
    if (!found) return fmt::format("{} has no operation named '{}'", searched->Name(), call.operation);
    const OperationInfo& operation = *found->operation;
    // Only messages need it; most calls fit.
    auto Name = [&] { return fmt::format("{}.{}", searched->Name(), operation.name); };
    // Makes sure that what the call will hand over suits the operation. For example, an operation
    // that takes an argument fails with mode None, and one that takes none fails with either of
    // the other modes.
    switch (call.mode) {
        case Mode::None:
            if (operation.takesArgument)
                return fmt::format("{} takes {}, but the call gives no argument", Name(),
                                   operation.parameterName);
            break;
        case Mode::Dynamic:
            if (hook.kind == OperationArgument::Kind::None)
                return fmt::format("{} is to take the hook's argument, but this hook passes none", Name());
            if (!operation.takesArgument)
                return fmt::format("{} takes no argument, but the call hands on the hook's", Name());
            // A hook's argument can have an exact type besides its kind, and both are compared. A
            // constant has only a kind, so its check below passes null for the type.
            if (!operation.accepts(hook.kind, hook.exact))
                return fmt::format("{} takes {}, but the hook passes {}", Name(), operation.parameterName,
                                   OperationArgument::KindName(hook.kind));
            break;
        case Mode::Constant:
            if (!operation.takesArgument)
                return fmt::format("{} takes no argument, but the call gives {}", Name(),
                                   call.constant.Describe());
            if (!operation.accepts(call.constant.GetKind(), nullptr))
                return fmt::format("{} takes {}, not {}", Name(), operation.parameterName,
                                   call.constant.Describe());
            break;
    }
    // Points into the registry's own data, so the registry's entry must outlive the call.
    call.resolved = &operation;
    call.operationOwner = found->owner;
    call.broken = false;
    return {};
}

// Finds the object to call in two steps: first the target or one of its sibling components, then
// the part of it that owns the operation. The caller passes the hook's argument, which is used
// only in Dynamic mode and may be null.
void RunHookCall(HookCall& call, const OperationArgument* hookArgument) {
    using Mode = HookCall::ArgumentMode;
    if (call.broken || !call.resolved) return;
    Object* target = call.target.Get();
    if (!target) return;  // destroyed since: nothing to call, nothing to report
    Object* callee = target;
    if (call.componentType) {
        auto* component = dynamic_cast<Component*>(target);
        // The target itself wins if it is a component of the named class. Otherwise the search
        // covers all components of its game object, or of the target when that is the game object,
        // and takes the first that fits. With two matching components and a game object as target,
        // only the first is called.
        if (!component || !call.componentType->FromObject(component)) {
            GameObject* object = component ? &component->GetGameObject() : dynamic_cast<GameObject*>(target);
            callee = nullptr;
            if (object) {
                for (const auto& candidate : object->Components()) {
                    if (call.componentType->FromObject(candidate.get())) {
                        callee = candidate.get();
                        break;
                    }
                }
            }
            if (!callee) {
                ReportOnce(call, fmt::format("'{}' has no {} to call {} on", target->DisplayName(),
                                             call.componentType->Name(), call.operation));
                return;
            }
        }
    }
    // The operation may belong to another class than the one named, and it receives an untyped
    // pointer. The pointer must therefore be converted to the owner's part of the object before
    // the call.
    void* self = call.operationOwner->FromObject(callee);
    if (!self) {
        ReportOnce(call, fmt::format("{}.{} cannot be called on '{}'", call.operationOwner->Name(),
                                     call.operation, callee->DisplayName()));
        return;
    }
    const OperationArgument* argument = call.mode == Mode::Dynamic    ? hookArgument
                                        : call.mode == Mode::Constant ? &call.constant
                                                                      : nullptr;
    // The operation may change the hook itself; nothing below reads the call after it ran.
    const OperationInfo* operation = call.resolved;
    const TypeInfo* owner = call.operationOwner;
    // Copying the shared pointer keeps the location text alive for the handlers below, even if the
    // operation removes the call.
    std::shared_ptr<const std::string> where = call.where;
    // Only messages need it; most calls run fine.
    auto name = [&] { return fmt::format("{}.{}", owner->Name(), operation->name); };
    try {
        if (!operation->invoke(self, argument))
            ReportOnce(call, fmt::format("{} takes {}, not {}", name(), operation->parameterName,
                                         argument ? argument->Describe() : "no argument"));
    } catch (const std::exception& error) {
        Log::Error("{}: {} on '{}' threw: {}", WhereOf(where), name(), callee->DisplayName(), error.what());
    } catch (...) {
        Log::Error("{}: {} on '{}' threw an unknown exception", WhereOf(where), name(),
                   callee->DisplayName());
    }
}

// Null empties the list, and anything else that is not a list leaves the old calls in place. For a
// list the result is true even if single calls are broken; those are reported and marked one by
// one.
bool ReadHookCalls(const Json& json, std::vector<HookCall>& calls, const HookSignature& hook,
                   JsonReader& reader) {
    if (json.is_null()) {
        calls.clear();
        return true;
    }
    if (!json.is_array()) {
        reader.Expected(fmt::format("a list of calls, each {}", CallForm), json);
        return false;
    }
    // Emptied first so that every call starts from its defaults; resize alone would keep old calls
    // with their flags and resolved operations.
    calls.clear();
    // Sized once: the deferred reference fixups hold the calls' addresses.
    calls.resize(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto scope = reader.Index(i);
        ReadCall(json[i], calls[i], hook, reader);
    }
    return true;
}

// Writes the calls as they were described, without looking at whether they resolved, so a broken
// call keeps its target, names and argument when saved.
Json WriteHookCalls(const std::vector<HookCall>& calls, JsonWriter& writer) {
    using Kind = OperationArgument::Kind;
    Json out = Json::array();
    for (const auto& call : calls) {
        Json entry = Json::object();
        long long id = writer.IdOf(call.target.Get());
        // An id of 0 means that there is no object to refer to, and becomes JSON null.
        entry["target"] = id ? Json(id) : Json(nullptr);
        if (!call.component.empty()) entry["component"] = call.component;
        entry["operation"] = call.operation;
        // Mode None has no branch: its entry simply goes out without an "argument" member.
        if (call.mode == HookCall::ArgumentMode::Dynamic) {
            entry["argument"] = "dynamic";
        } else if (call.mode == HookCall::ArgumentMode::Constant) {
            const OperationArgument& constant = call.constant;
            switch (constant.GetKind()) {
                case Kind::Bool:
                    // The double braces make an object with one member, {"bool": true}, which is
                    // the shape ReadArgument expects. The other kinds below follow the same
                    // pattern.
                    entry["argument"] = {{"bool", constant.BoolValue()}};
                    break;
                case Kind::Int:
                    entry["argument"] = {{"int", constant.IntValue()}};
                    break;
                case Kind::Float:
                    entry["argument"] = {{"float", constant.FloatValue()}};
                    break;
                case Kind::String:
                    entry["argument"] = {{"string", constant.StringValue()}};
                    break;
                case Kind::Asset:
                    // Shares StringValue with the string kind, because an asset constant is kept
                    // as its path; only the key tells the two apart when read back.
                    entry["argument"] = {{"asset", constant.StringValue()}};
                    break;
                case Kind::Object: {
                    long long objectId = writer.IdOf(constant.ObjectValue());
                    entry["argument"] = {{"object", objectId ? Json(objectId) : Json(nullptr)}};
                    break;
                }
                default:
                    // The call is still written, but without its argument.
                    writer.Error(fmt::format("the constant of {} has no data form", call.operation));
                    break;
            }
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace engine::detail
