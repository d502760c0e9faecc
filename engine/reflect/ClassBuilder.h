/*
 * Fills registry entries (TypeInfo) from C++ member pointers, so that fields can be read and
 * written as JSON and operations called with loosely typed arguments. TypeRegistry::Class or
 * Interface adds the entry and returns a ClassBuilder, whose chained calls extend it. The stored
 * field and operation lambdas take the object as void*, which must point at the very class the
 * entry describes. At call time an operation turns its OperationArgument into the parameter type
 * through ConvertArgument and ArgumentTraits; a failed conversion returns false and the method is
 * not called.
 */
#pragma once

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/reflect/DataObject.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/TypeTraits.h"

namespace engine {

namespace detail {

// How an operation's parameter type P takes an OperationArgument. An argument holding exactly P is always
// taken as it is; otherwise the kinds listed convert.
template <class P>
struct ArgumentTraits {
    static constexpr std::string_view name = "a value of its own type";
    // Refusing every kind here means that a parameter type without a specialization below can be
    // filled only by an exact value, which ConvertArgument tries first.
    static bool Accepts(OperationArgument::Kind) { return false; }
    static std::optional<P> Convert(const OperationArgument&, const TypeRegistry&) { return std::nullopt; }
};

template <>
struct ArgumentTraits<bool> {
    static constexpr std::string_view name = "a bool";
    static bool Accepts(OperationArgument::Kind kind) { return kind == OperationArgument::Kind::Bool; }
    static std::optional<bool> Convert(const OperationArgument& argument, const TypeRegistry&) {
        if (argument.GetKind() != OperationArgument::Kind::Bool) return std::nullopt;
        return argument.BoolValue();
    }
};

template <class P>
    requires(std::is_integral_v<P> && !std::is_same_v<P, bool>)
struct ArgumentTraits<P> {
    static constexpr std::string_view name = "an int";
    static bool Accepts(OperationArgument::Kind kind) { return kind == OperationArgument::Kind::Int; }
    static std::optional<P> Convert(const OperationArgument& argument, const TypeRegistry&) {
        if (argument.GetKind() != OperationArgument::Kind::Int) return std::nullopt;
        long long value = argument.IntValue();
        // The lower bound is compared signed and the upper one unsigned, so P can be as wide as
        // unsigned long long. Testing value > 0 keeps negatives out of the unsigned cast: for an
        // int parameter, -1 would become 2^64 - 1 and be refused. For an 8-bit unsigned P, 255
        // passes, while 256 and -1 give nullopt instead of wrapping.
        if (value < static_cast<long long>(std::numeric_limits<P>::min()) ||
            (value > 0 && static_cast<unsigned long long>(value) > std::numeric_limits<P>::max()))
            return std::nullopt;
        return static_cast<P>(value);
    }
};

// Whole numbers widen to a float parameter; a float never narrows to an int one.
template <class P>
    requires std::is_floating_point_v<P>
struct ArgumentTraits<P> {
    static constexpr std::string_view name = "a float";
    static bool Accepts(OperationArgument::Kind kind) {
        return kind == OperationArgument::Kind::Float || kind == OperationArgument::Kind::Int;
    }
    static std::optional<P> Convert(const OperationArgument& argument, const TypeRegistry&) {
        if (argument.GetKind() == OperationArgument::Kind::Float)
            return static_cast<P>(argument.FloatValue());
        // Large whole numbers round to what P can hold: 16777217 reaches a 32-bit float parameter
        // as 16777216.
        if (argument.GetKind() == OperationArgument::Kind::Int) return static_cast<P>(argument.IntValue());
        return std::nullopt;
    }
};

template <class P>
    requires(std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>)
struct ArgumentTraits<P> {
    static constexpr std::string_view name = "a string";
    static bool Accepts(OperationArgument::Kind kind) { return kind == OperationArgument::Kind::String; }
    static std::optional<P> Convert(const OperationArgument& argument, const TypeRegistry&) {
        if (argument.GetKind() != OperationArgument::Kind::String) return std::nullopt;
        // A string_view does not own its characters, so an operation taking one must copy what it
        // wants to keep after the call.
        return P(argument.StringValue());
    }
};

// Registered enums take a value name or a number.
template <class P>
    requires std::is_enum_v<P>
struct ArgumentTraits<P> {
    static constexpr std::string_view name = "an enum value (name or number)";
    static bool Accepts(OperationArgument::Kind kind) {
        return kind == OperationArgument::Kind::Int || kind == OperationArgument::Kind::String;
    }
    static std::optional<P> Convert(const OperationArgument& argument, const TypeRegistry& registry) {
        const EnumInfo* info = registry.FindEnum(std::type_index(typeid(P)));
        if (argument.GetKind() == OperationArgument::Kind::Int) {
            // A registered enum refuses numbers that have no name, so a combination of flags
            // passes only if it is listed itself. For an unregistered enum info is null: numbers
            // go through unchecked and names are refused below.
            if (info && !info->NameOf(argument.IntValue())) return std::nullopt;
            return static_cast<P>(argument.IntValue());
        }
        if (argument.GetKind() == OperationArgument::Kind::String && info)
            if (auto value = info->ValueOf(argument.StringValue())) return static_cast<P>(*value);
        return std::nullopt;
    }
};

// Objects and components by pointer; an empty object argument passes null.
template <class T>
    requires std::is_polymorphic_v<T>
struct ArgumentTraits<T*> {
    static constexpr std::string_view name = "an object reference";
    static bool Accepts(OperationArgument::Kind kind) { return kind == OperationArgument::Kind::Object; }
    static std::optional<T*> Convert(const OperationArgument& argument, const TypeRegistry&) {
        if (argument.GetKind() != OperationArgument::Kind::Object) return std::nullopt;
        Object* object = argument.ObjectValue();
        // An optional holding null means "no object" and lets the call go ahead; nullopt, returned
        // below for an object of another class, stops it.
        if (!object) return static_cast<T*>(nullptr);
        T* typed = dynamic_cast<T*>(object);
        if (!typed) return std::nullopt;
        return typed;
    }
};

template <class T>
struct ArgumentTraits<Ref<T>> {
    static constexpr std::string_view name = "an object reference";
    static bool Accepts(OperationArgument::Kind kind) { return kind == OperationArgument::Kind::Object; }
    static std::optional<Ref<T>> Convert(const OperationArgument& argument, const TypeRegistry& registry) {
        // The cast is left to the pointer version, so an empty argument becomes a Ref built from
        // null and an object of another class gives nullopt.
        auto pointer = ArgumentTraits<T*>::Convert(argument, registry);
        if (!pointer) return std::nullopt;
        return Ref<T>(*pointer);
    }
};

template <class U>
struct ArgumentTraits<std::shared_ptr<U>> {
    static constexpr std::string_view name = "an asset";
    static bool Accepts(OperationArgument::Kind kind) { return kind == OperationArgument::Kind::Asset; }
    static std::optional<std::shared_ptr<U>> Convert(const OperationArgument& argument,
                                                     const TypeRegistry& registry) {
        // Unlike an empty object argument, an empty path does not turn into null: the conversion
        // fails, as it does when LoadAsset finds nothing.
        if (argument.GetKind() != OperationArgument::Kind::Asset || argument.StringValue().empty())
            return std::nullopt;
        // The lookup uses the type without const, so parameters of shared_ptr to U and to const U
        // ask for the same kind of asset; the return adds const back.
        auto asset = registry.template LoadAsset<std::remove_const_t<U>>(argument.StringValue());
        if (!asset) return std::nullopt;
        return std::shared_ptr<U>(std::move(asset));
    }
};

template <class P>
std::optional<P> ConvertArgument(const OperationArgument& argument, const TypeRegistry& registry) {
    // any_cast needs the very same type and yields null otherwise: a held long is no match for an
    // int parameter and goes on to the conversion by kind.
    if (const P* exact = std::any_cast<P>(&argument.Exact())) return *exact;
    return ArgumentTraits<P>::Convert(argument, registry);
}

// Judges by type alone, with no value at hand, so true does not promise that ConvertArgument
// succeeds: an Int is accepted for an 8-bit unsigned parameter, yet 300 fails there. A null exact
// skips the first test.
template <class P>
bool AcceptsArgument(OperationArgument::Kind kind, const std::type_info* exact) {
    if (exact && *exact == typeid(P)) return true;
    return ArgumentTraits<P>::Accepts(kind);
}

// self must be the address of a T. Going through T* lets the compiler shift the pointer to the B
// part: with B at offset 16, address 1000 becomes 1016, while a direct cast from void* to B* would
// stay at 1000.
template <class T, class B>
void* UpcastPointer(void* self) {
    return static_cast<B*>(static_cast<T*>(self));
}

}  // namespace detail

// Registers one class: typed by member pointers, so a field's kind follows from its C++ type.
//     registry.Class<MeshRenderer>("MeshRenderer").Base<Component>()
//         .Field("castShadows", &MeshRenderer::castShadows)
//         .Operation("SetVisible", &MeshRenderer::SetVisible);
template <class T>
class ClassBuilder {
public:
    // A null info means the registry refused the entry, and detached is filled instead. Members
    // are initialized in declaration order, so info must stay declared before detached: it reads
    // the parameter before the move empties it.
    ClassBuilder(TypeRegistry& registry, TypeInfo* info, std::shared_ptr<TypeInfo> detached)
        : registry(&registry), info(info ? info : detached.get()), detached(std::move(detached)) {}

    // The direct base class; it must be registered already.
    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>,
                      "Base names a base class of this class");
        const TypeInfo* base = registry->template Find<B>();
        // A missing base is logged and the chain goes on, leaving the class registered without a
        // base link.
        if (!base) {
            Log::Error("Register {} before {}, which names it as its base class", SimpleTypeName(typeid(B)),
                       info->name);
            return *this;
        }
        // There is one base link, so a second Base call would replace the first; Implements
        // appends instead.
        info->base = base;
        info->toBase = &detail::UpcastPointer<T, B>;
        return *this;
    }

    // An interface this class implements; it must be registered already.
    template <class I>
    ClassBuilder& Implements() {
        static_assert(std::is_base_of_v<I, T>, "Implements names an interface this class derives from");
        const TypeInfo* interface = registry->template Find<I>();
        if (!interface) {
            Log::Error("Register {} before {}, which implements it", SimpleTypeName(typeid(I)), info->name);
            return *this;
        }
        info->interfaces.emplace_back(interface, &detail::UpcastPointer<T, I>);
        return *this;
    }

    // A class that code creates but data must not (a base meant to be derived from).
    ClassBuilder& Abstract() {
        // Class sets these factories before it hands out the builder, so clearing them works at
        // any place in the chain.
        info->createComponent = nullptr;
        info->createShared = nullptr;
        return *this;
    }

    // C is deduced apart from T because a pointer to an inherited member carries the class that
    // declares it, not the one being registered. A name that FindField already knows is logged and
    // dropped, and the first field stays.
    template <class M, class C>
    ClassBuilder& Field(std::string name, M C::* member) {
        // A member function pointer also matches M C::*, with M a function type, so this check
        // turns the mix-up into a readable message.
        static_assert(!std::is_function_v<M>,
                      "Field takes a data member; use Operation for member functions");
        static_assert(std::is_base_of_v<C, T>, "The field belongs to another class");
        using Value = std::remove_cv_t<M>;
        if (info->FindField(name)) {
            Log::Error("{} already has a field named '{}'", info->name, name);
            return *this;
        }
        // The lambdas keep only the member pointer and get the object on each call. The last one
        // returns the field's address with const cast away; it points to a Value, the type the
        // stored type index names.
        info->fields.push_back(FieldInfo{
            std::move(name), FieldTraits<Value>::kind, std::type_index(typeid(Value)),
            [member](void* self, const Json& value, JsonReader& reader) {
                return FieldTraits<Value>::Read(value, static_cast<T*>(self)->*member, reader);
            },
            [member](const void* self, JsonWriter& writer) {
                return FieldTraits<Value>::Write(static_cast<const T*>(self)->*member, writer);
            },
            [member](void* self) -> void* { return const_cast<Value*>(&(static_cast<T*>(self)->*member)); }});
        return *this;
    }

    // R is deduced only to match the method: its return value is dropped, and a caller learns just
    // whether the call was made.
    template <class C, class R>
    ClassBuilder& Operation(std::string name, R (C::*method)()) {
        return AddOperation<C>(std::move(name), [method](T& self) { (self.*method)(); });
    }
    template <class C, class R>
    ClassBuilder& Operation(std::string name, R (C::*method)() const) {
        return AddOperation<C>(std::move(name), [method](T& self) { (self.*method)(); });
    }
    template <class C, class R, class P>
    ClassBuilder& Operation(std::string name, R (C::*method)(P)) {
        // P is the parameter as declared. std::forward moves a by-value argument into the method
        // and passes a const reference on unchanged.
        return AddOperation<C, P>(std::move(name),
                                  [method](T& self, P value) { (self.*method)(std::forward<P>(value)); });
    }
    template <class C, class R, class P>
    ClassBuilder& Operation(std::string name, R (C::*method)(P) const) {
        return AddOperation<C, P>(std::move(name),
                                  [method](T& self, P value) { (self.*method)(std::forward<P>(value)); });
    }

    // For a refused registration this refers to the detached entry, which lives only as long as a
    // builder holding it.
    const TypeInfo& Info() const { return *info; }

private:
    template <class C, class F>
    ClassBuilder& AddOperation(std::string name, F call) {
        static_assert(std::is_base_of_v<C, T>, "The operation belongs to another class");
        OperationInfo operation;
        operation.name = std::move(name);
        operation.takesArgument = false;
        operation.accepts = [](OperationArgument::Kind kind, const std::type_info*) {
            return kind == OperationArgument::Kind::None;
        };
        // An argument passed anyway is ignored here; refusing one is up to accepts.
        operation.invoke = [call](void* self, const OperationArgument*) {
            call(*static_cast<T*>(self));
            return true;
        };
        return Push(std::move(operation));
    }

    template <class C, class P, class F>
    ClassBuilder& AddOperation(std::string name, F call) {
        static_assert(std::is_base_of_v<C, T>, "The operation belongs to another class");
        using Decayed = std::remove_cvref_t<P>;
        // The converted value is local to invoke, so whatever a method wrote through a non-const
        // reference would be lost.
        static_assert(!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>,
                      "Operations called from data take their argument by value or const reference");
        OperationInfo operation;
        operation.name = std::move(name);
        operation.takesArgument = true;
        operation.parameterName = std::string(detail::ArgumentTraits<Decayed>::name);
        operation.accepts = [](OperationArgument::Kind kind, const std::type_info* exact) {
            return detail::AcceptsArgument<Decayed>(kind, exact);
        };
        // The lambda outlives the builder, so it captures the registry pointer rather than this;
        // the registry must outlive the operation.
        const TypeRegistry* owner = registry;
        operation.invoke = [call, owner](void* self, const OperationArgument* argument) {
            if (!argument) return false;
            std::optional<Decayed> value = detail::ConvertArgument<Decayed>(*argument, *owner);
            if (!value) return false;
            // A const reference parameter binds to value, which is gone once invoke returns, so
            // the method must not keep the reference.
            call(*static_cast<T*>(self), static_cast<P>(*value));
            return true;
        };
        return Push(std::move(operation));
    }

    // Names are unique within this class's own list whatever their parameters, so overloads need
    // different names. Base class operations are not searched, and a repeated name keeps the first
    // operation.
    ClassBuilder& Push(OperationInfo operation) {
        for (const auto& existing : info->operations) {
            if (existing.name == operation.name) {
                Log::Error("{} already has an operation named '{}'", info->name, operation.name);
                return *this;
            }
        }
        info->operations.push_back(std::move(operation));
        return *this;
    }

    TypeRegistry* registry;
    TypeInfo* info;
    std::shared_ptr<TypeInfo> detached;  // a duplicate registration goes nowhere
};

template <class T>
ClassBuilder<T> TypeRegistry::Class(const std::string& name) {
    // On a null result the rest still runs against a detached entry, so the caller's chain needs
    // no check and the existing registration stays untouched.
    TypeInfo* info = Add(name, std::type_index(typeid(T)), false);
    std::shared_ptr<TypeInfo> detached;
    if (!info) detached.reset(new TypeInfo(name, std::type_index(typeid(T)), false));
    TypeInfo* target = info ? info : detached.get();
    if constexpr (std::is_base_of_v<Object, T>)
        target->fromObject = [](Object* object) -> void* {
            return object ? dynamic_cast<T*>(object) : nullptr;
        };
    if constexpr (std::is_base_of_v<Component, T>) target->isComponent = true;
    if constexpr (std::is_base_of_v<DataObject, T>)
        target->toDataObject = [](void* self) -> DataObject* { return static_cast<T*>(self); };
    // Components get a unique_ptr factory and classes outside Object a shared one; an Object that
    // is not a Component gets neither. The shared_ptr to void still destroys a T, because
    // make_shared fixed the deleter.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if constexpr (std::is_base_of_v<Component, T>)
            target->createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        else if constexpr (!std::is_base_of_v<Object, T>)
            target->createShared = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    return ClassBuilder<T>(*this, info, std::move(detached));
}

template <class T>
ClassBuilder<T> TypeRegistry::Interface(const std::string& name) {
    TypeInfo* info = Add(name, std::type_index(typeid(T)), true);
    std::shared_ptr<TypeInfo> detached;
    if (!info) detached.reset(new TypeInfo(name, std::type_index(typeid(T)), true));
    TypeInfo* target = info ? info : detached.get();
    // dynamic_cast can cross from Object to an interface unrelated to it, provided the actual
    // object derives from both; otherwise it gives null. No factory is set for an interface.
    if constexpr (std::is_polymorphic_v<T>)
        target->fromObject = [](Object* object) -> void* {
            return object ? dynamic_cast<T*>(object) : nullptr;
        };
    return ClassBuilder<T>(*this, info, std::move(detached));
}

}  // namespace engine
