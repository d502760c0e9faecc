#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/reflect/OperationArgument.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// One call a designer configured on a hook: an operation on a target object (or on the first component
// of a named class on it), with no argument, the hook's own argument, or a constant from the data.
struct HookCall {
    enum class ArgumentMode { None, Dynamic, Constant };

    Ref<Object> target;     // a scene object or a component
    std::string component;  // class or interface name; empty: the target itself
    std::string operation;
    ArgumentMode mode = ArgumentMode::None;
    OperationArgument constant;
    // The file and JSON path it came from, for messages; the instances of a template share it.
    std::shared_ptr<const std::string> where;

    // Filled when the call is read or added. A broken call was reported then and is skipped.
    const TypeInfo* componentType = nullptr;
    const TypeInfo* operationOwner = nullptr;
    const OperationInfo* resolved = nullptr;
    bool broken = false;
    bool reported = false;  // a problem found while invoking is logged once
};

namespace detail {
// What a hook passes on: no argument (Kind::None), or one of this kind and exact type.
struct HookSignature {
    OperationArgument::Kind kind = OperationArgument::Kind::None;
    const std::type_info* exact = nullptr;
};
// Finds the class and operation the call names and checks its argument against the hook's. Returns what
// is wrong, empty when the call can run.
std::string ResolveHookCall(HookCall& call, const TypeRegistry& registry, const HookSignature& hook);
void RunHookCall(HookCall& call, const OperationArgument* hookArgument);
// hook must outlive the reader's ResolveReferences (a hook type's Signature() does).
bool ReadHookCalls(const Json& json, std::vector<HookCall>& calls, const HookSignature& hook,
                   JsonReader& reader);
Json WriteHookCalls(const std::vector<HookCall>& calls, JsonWriter& writer);
}  // namespace detail

// A designer hook: the calls configured in data run first, in their order, then the code listeners.
// A call whose target was destroyed is skipped silently; one that throws is logged and the rest still run.
template <class... Args>
class Hook {
    static_assert(sizeof...(Args) <= 1, "A hook passes no argument or one");

public:
    using Listener = std::function<void(Args...)>;

    Hook() = default;
    // Copies take the configured calls; code listeners belong to the hook they were added to.
    Hook(const Hook& other) : calls(other.calls) {}
    Hook& operator=(const Hook& other) {
        calls = other.calls;
        return *this;
    }
    Hook(Hook&&) noexcept = default;
    Hook& operator=(Hook&&) noexcept = default;

    void Invoke(const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            for (std::size_t i = 0; i < calls.size(); ++i) detail::RunHookCall(calls[i], nullptr);
        } else {
            OperationArgument argument = OperationArgument::FromValue(args...);
            for (std::size_t i = 0; i < calls.size(); ++i) detail::RunHookCall(calls[i], &argument);
        }
        listeners.Invoke(args...);
    }
    void operator()(Args... args) { Invoke(args...); }

    CallbackToken AddListener(Listener listener) { return listeners.Add(std::move(listener)); }
    template <class C>
    CallbackToken AddListener(C* owner, void (C::*member)(Args...)) {
        return listeners.Add(owner, member);
    }
    bool RemoveListener(CallbackToken token) { return listeners.Remove(token); }
    void RemoveAllListeners() { listeners.Clear(); }
    std::size_t ListenerCount() const { return listeners.Count(); }

    // The calls configured in data (or added by AddCall).
    std::size_t CallCount() const { return calls.size(); }
    const std::vector<HookCall>& Calls() const { return calls; }
    // A configured call made in code; false (with an error) when it names nothing that fits.
    bool AddCall(HookCall call, const TypeRegistry* registry = nullptr) {
        std::string problem =
            detail::ResolveHookCall(call, registry ? *registry : TypeRegistry::Instance(), Signature());
        if (!problem.empty()) {
            Log::Error("{}", problem);
            return false;
        }
        calls.push_back(std::move(call));
        return true;
    }
    void ClearCalls() { calls.clear(); }

    // One per hook type, so reading can keep a pointer to it until references are resolved.
    static const detail::HookSignature& Signature() {
        static const detail::HookSignature signature = SignatureOf<Args...>();
        return signature;
    }

private:
    template <class V>
    friend struct FieldTraits;
    template <class... A>
    static detail::HookSignature SignatureOf() {
        if constexpr (sizeof...(A) == 0) {
            return {};
        } else {
            return SignatureOfOne<A...>();
        }
    }
    template <class A>
    static detail::HookSignature SignatureOfOne() {
        using V = std::remove_cvref_t<A>;
        return {OperationArgument::KindOf<V>(), &typeid(V)};
    }
    std::vector<HookCall> calls;
    CallbackList<Args...> listeners;
};

// A list of calls: [{"target": 14, "component": "LoadingScreen", "operation": "Display",
//                    "argument": {"bool": true}}, ...]; "argument" is "dynamic", a constant, or absent.
template <class... Args>
struct FieldTraits<Hook<Args...>> {
    static constexpr FieldKind kind = FieldKind::Hook;
    static bool Read(const Json& json, Hook<Args...>& value, JsonReader& reader) {
        return detail::ReadHookCalls(json, value.calls, Hook<Args...>::Signature(), reader);
    }
    static Json Write(const Hook<Args...>& value, JsonWriter& writer) {
        return detail::WriteHookCalls(value.calls, writer);
    }
};

}  // namespace engine
