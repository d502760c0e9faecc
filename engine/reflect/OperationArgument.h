#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeTraits.h"

namespace engine {

// A value handed to an operation that data calls: a constant written in the file, or a hook's own
// argument. Operations take what they can convert from it (an int where a float is wanted, an object
// as the component type the operation asks for).
class OperationArgument {
public:
    enum class Kind { None, Bool, Int, Float, String, Object, Asset, Value };

    OperationArgument() = default;
    static OperationArgument FromBool(bool value);
    static OperationArgument FromInt(long long value);
    static OperationArgument FromFloat(double value);
    static OperationArgument FromString(std::string value);
    static OperationArgument FromObject(Object* value);
    static OperationArgument FromAssetPath(std::string path);
    // A hook's own argument: its kind for conversions, and the exact value for an exact match.
    template <class A>
    static OperationArgument FromValue(const A& value);

    // The kind FromValue gives a value of type A.
    template <class A>
    static constexpr Kind KindOf();

    Kind GetKind() const { return kind; }
    bool BoolValue() const { return boolValue; }
    long long IntValue() const { return intValue; }
    double FloatValue() const { return floatValue; }
    const std::string& StringValue() const { return text; }  // a string, or an asset's path
    Object* ObjectValue() const { return object.Get(); }
    Ref<Object>& ObjectSlot() { return object; }
    const std::any& Exact() const { return exact; }

    // "a bool", "an object", for messages.
    static std::string_view KindName(Kind kind);
    std::string Describe() const;

private:
    Kind kind = Kind::None;
    bool boolValue = false;
    long long intValue = 0;
    double floatValue = 0.0;
    std::string text;
    Ref<Object> object;
    std::any exact;
};

template <class A>
constexpr OperationArgument::Kind OperationArgument::KindOf() {
    using V = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<V, bool>)
        return Kind::Bool;
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return Kind::Int;
    else if constexpr (std::is_floating_point_v<V>)
        return Kind::Float;
    else if constexpr (detail::IsStringLike<V>)
        return Kind::String;
    else if constexpr (std::is_pointer_v<V> && std::is_polymorphic_v<std::remove_pointer_t<V>>)
        return Kind::Object;
    else if constexpr (detail::IsRefType<V>::value)
        return Kind::Object;
    else if constexpr (detail::IsSharedPtrType<V>::value)
        return Kind::Asset;
    else
        return Kind::Value;
}

template <class A>
OperationArgument OperationArgument::FromValue(const A& value) {
    using V = std::remove_cvref_t<A>;
    OperationArgument argument;
    if constexpr (std::is_same_v<V, bool>) {
        argument = FromBool(value);
    } else if constexpr (std::is_integral_v<V>) {
        argument = FromInt(static_cast<long long>(value));
    } else if constexpr (std::is_enum_v<V>) {
        argument = FromInt(static_cast<long long>(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        argument = FromFloat(static_cast<double>(value));
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        argument = FromString(value ? std::string(value) : std::string());
    } else if constexpr (detail::IsStringLike<V>) {
        argument = FromString(std::string(value));
    } else if constexpr (std::is_pointer_v<V> && std::is_polymorphic_v<std::remove_pointer_t<V>>) {
        argument = FromObject(
            dynamic_cast<Object*>(const_cast<std::remove_const_t<std::remove_pointer_t<V>>*>(value)));
    } else if constexpr (detail::IsRefType<V>::value) {
        argument = FromObject(dynamic_cast<Object*>(value.Get()));
    } else if constexpr (detail::IsSharedPtrType<V>::value) {
        argument.kind = Kind::Asset;
    } else {
        argument.kind = Kind::Value;
    }
    argument.exact = V(value);
    return argument;
}

}  // namespace engine
