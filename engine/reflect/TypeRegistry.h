#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/AssetLookup.h"
#include "engine/reflect/EnumNames.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/OperationArgument.h"

namespace engine {

class Component;
class DataObject;
class JsonReader;
class JsonWriter;
class TypeRegistry;
// Registers one class; defined in reflect/ClassBuilder.h, which registering units include.
template <class T>
class ClassBuilder;
// How a field's C++ type reads from and writes to JSON; defined in reflect/FieldTraits.h.
template <class V>
struct FieldTraits;

// What a field holds, deduced from its C++ type.
enum class FieldKind {
    Bool,
    Integer,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Rotation,
    Color,
    Layer,
    LayerMask,
    Curve,
    ObjectReference,     // Ref<GameObject>
    ComponentReference,  // Ref<T> for a component class or interface
    Shared,              // std::shared_ptr<T>: an asset by resources path, or a record inside the file
    Record,              // a registered struct held by value
    List,
    Hook,
};
std::string_view FieldKindName(FieldKind kind);

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::type_index valueType;
    // self points at an object of the class that registered the field. Read reports its own errors
    // and returns false when the value was unusable (the field keeps what it had).
    std::function<bool(void* self, const Json& value, JsonReader& reader)> read;
    std::function<Json(const void* self, JsonWriter& writer)> write;
    // The field's storage inside self, for code that writes plain values every frame (animation curves).
    std::function<void*(void* self)> address;
};

// A member function that data may call, with no argument or one.
struct OperationInfo {
    std::string name;
    bool takesArgument = false;
    std::string parameterName;  // "a float", for messages
    // Whether an argument of this kind (or exactly this C++ type) converts to the parameter.
    std::function<bool(OperationArgument::Kind kind, const std::type_info* exact)> accepts;
    // self points at an object of the class that registered the operation. False when the argument did
    // not convert; whatever the function throws passes through.
    std::function<bool(void* self, const OperationArgument* argument)> invoke;
};

// One registered class or interface.
class TypeInfo {
public:
    struct FieldRef {
        const FieldInfo* field;
        const TypeInfo* owner;  // the class that registered it
    };
    struct OperationRef {
        const OperationInfo* operation;
        const TypeInfo* owner;
    };

    const std::string& Name() const { return name; }
    std::type_index Type() const { return type; }
    bool IsInterface() const { return isInterface; }
    // Data can create it: a concrete component, data object or record.
    bool IsConcrete() const { return static_cast<bool>(createComponent) || static_cast<bool>(createShared); }
    bool IsComponent() const { return isComponent; }
    bool IsDataObject() const { return toDataObject != nullptr; }

    const TypeInfo* Base() const { return base; }
    std::vector<const TypeInfo*> Interfaces() const;  // declared on this class
    // True for itself, its bases and every interface that it or a base implements.
    bool DerivesFrom(const TypeInfo& other) const;

    // Base class fields first, each class's in declaration order.
    std::vector<FieldRef> Fields() const;
    const std::deque<FieldInfo>& OwnFields() const { return fields; }
    std::optional<FieldRef> FindField(std::string_view fieldName) const;
    // Searches this class, then its bases, then the interfaces.
    std::optional<OperationRef> FindOperation(std::string_view operationName) const;
    const std::deque<OperationInfo>& OwnOperations() const { return operations; }

    // Null when this is not a concrete component class.
    std::unique_ptr<Component> CreateComponent() const;
    // A data object or record, pointing at this class; null when there is no factory.
    std::shared_ptr<void> CreateShared() const;

    // The object seen as this class, null when it is not one (or this class is no engine object).
    void* FromObject(Object* object) const { return fromObject ? fromObject(object) : nullptr; }
    // self (this class) seen as a base class or interface; null when target is not one of them.
    void* UpcastTo(void* self, const TypeInfo& target) const;
    const void* UpcastTo(const void* self, const TypeInfo& target) const {
        return UpcastTo(const_cast<void*>(self), target);
    }
    DataObject* AsDataObject(void* self) const { return toDataObject ? toDataObject(self) : nullptr; }

private:
    friend class TypeRegistry;
    template <class T>
    friend class ClassBuilder;
    using Upcast = void* (*)(void*);

    TypeInfo(std::string name, std::type_index type, bool isInterface)
        : name(std::move(name)), type(type), isInterface(isInterface) {}

    std::string name;
    std::type_index type;
    bool isInterface = false;
    bool isComponent = false;
    const TypeInfo* base = nullptr;
    Upcast toBase = nullptr;
    std::vector<std::pair<const TypeInfo*, Upcast>> interfaces;
    // Deques: hooks keep pointers to operations, and registration may go on after.
    std::deque<FieldInfo> fields;
    std::deque<OperationInfo> operations;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<void>()> createShared;
    void* (*fromObject)(Object*) = nullptr;
    DataObject* (*toDataObject)(void*) = nullptr;
};

// Value names of a registered enum and their numbers.
class EnumInfo {
public:
    EnumInfo(std::string name, std::type_index type, std::vector<std::pair<std::string, long long>> values)
        : name(std::move(name)), type(type), values(std::move(values)) {}

    const std::string& Name() const { return name; }
    std::type_index Type() const { return type; }
    const std::vector<std::pair<std::string, long long>>& Values() const { return values; }
    std::optional<long long> ValueOf(std::string_view valueName) const;
    const std::string* NameOf(long long value) const;  // null for a number with no name
    std::string ListNames() const;                     // "Single, Additive"

private:
    std::string name;
    std::type_index type;
    std::vector<std::pair<std::string, long long>> values;
};

// Every class, interface and enum that data may name. Each module registers its types in one function
// (RegisterEngineCoreTypes, then render, physics, UI, then the game's), called in a fixed order at start;
// bases and interfaces are registered before the classes that name them.
class TypeRegistry {
public:
    TypeRegistry();
    ~TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // The registry in use: the installed one (a test's own), else the program's.
    static TypeRegistry& Instance();
    // Null returns to the program's registry; static resets do that too.
    static void Install(TypeRegistry* registry);

    template <class T>
    ClassBuilder<T> Class(const std::string& name);
    template <class T>
    ClassBuilder<T> Interface(const std::string& name);
    template <class E>
    void Enum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values);
    // From the enum's one table of names (reflect/EnumNames.h), in its order.
    template <class E, std::size_t N>
    void Enum(std::string name, const std::array<EnumName<E>, N>& values);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    const EnumInfo* FindEnum(std::string_view name) const;
    const EnumInfo* FindEnum(std::type_index type) const;

    // Classes and interfaces in registration order.
    const std::vector<const TypeInfo*>& Types() const { return order; }
    // Tells registries apart even when one is made where another was freed, for what is worked out
    // from one and kept (template instance plans).
    std::uint64_t Serial() const { return serial; }
    // Every concrete class deriving from (or implementing) base, in registration order; base itself
    // counts when it is concrete.
    std::vector<const TypeInfo*> ConcreteTypesOf(const TypeInfo& base) const;
    std::vector<const TypeInfo*> ConcreteTypesOf(std::string_view baseName) const;

    // Where asset paths in fields and operation arguments lead: the resources folder, set when the core
    // types are registered. Null leaves the registry without assets.
    void SetAssetLookup(IAssetLookup* lookup) { assets = lookup; }
    // The asset of kind T at path and the path an asset came from, through the lookup; without one,
    // nothing is found (with an error).
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& path) const {
        return std::static_pointer_cast<T>(LoadAsset(typeid(T), path, detail::DataObjectCastFor<T>()));
    }
    std::shared_ptr<void> LoadAsset(const std::type_info& kind, const std::string& path,
                                    IAssetLookup::FromDataObject fromDataObject) const;
    std::optional<std::string> AssetPathOf(const void* identity) const;

private:
    template <class T>
    friend class ClassBuilder;
    // Null when the name or type is taken (with an error).
    TypeInfo* Add(std::string name, std::type_index type, bool isInterface);
    void AddEnum(std::string name, std::type_index type,
                 std::vector<std::pair<std::string, long long>> values);

    // Names are looked up by string_view without making a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    template <class V>
    using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    std::uint64_t serial;
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::vector<const TypeInfo*> order;
    ByName<const TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::vector<std::unique_ptr<EnumInfo>> enums;
    ByName<const EnumInfo*> enumsByName;
    std::unordered_map<std::type_index, const EnumInfo*> enumsByType;
    IAssetLookup* assets = nullptr;
};

// Fills a registered object's fields from a JSON object's members. Members named in reserved belong
// to the caller; any other member that names no field is warned about. self points at an object of
// exactly this class.
void ReadFields(const TypeInfo& type, void* self, const Json& object, JsonReader& reader,
                std::initializer_list<std::string_view> reserved = {});
// Appends every field, base class fields first, to into (an object).
void WriteFields(const TypeInfo& type, const void* self, JsonWriter& writer, Json& into);

// Calls an operation by name on a scene object or component, looked up through its own registered class.
// False (with an error) when the class, the operation or the argument does not fit.
bool InvokeOperation(Object& target, std::string_view operation, const OperationArgument& argument = {},
                     const TypeRegistry* registry = nullptr);

template <class E>
void TypeRegistry::Enum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values) {
    static_assert(std::is_enum_v<E>, "Enum registers enumerations");
    std::vector<std::pair<std::string, long long>> list;
    for (const auto& [valueName, value] : values)
        list.emplace_back(std::string(valueName), static_cast<long long>(value));
    AddEnum(std::move(name), std::type_index(typeid(E)), std::move(list));
}

template <class E, std::size_t N>
void TypeRegistry::Enum(std::string name, const std::array<EnumName<E>, N>& values) {
    static_assert(std::is_enum_v<E>, "Enum registers enumerations");
    std::vector<std::pair<std::string, long long>> list;
    list.reserve(N);
    for (const auto& entry : values)
        list.emplace_back(std::string(entry.name), static_cast<long long>(entry.value));
    AddEnum(std::move(name), std::type_index(typeid(E)), std::move(list));
}

}  // namespace engine
