/*
 * Holds the run-time descriptions of classes and enums, and uses them to read and write objects as
 * JSON and to call operations by name. Registration fills the registry's name and type maps; later
 * lookups return pointers to descriptions that the registry owns. A field or operation is found by
 * walking from a class to its bases, and comes back with the class that registered it. The object
 * pointer must be cast to that owner before the stored function runs, which is why ReadFields,
 * WriteFields and InvokeOperation each convert self first.
 */
#include "engine/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"

namespace engine {

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Integer:
            return "integer";
        case FieldKind::Float:
            return "float";
        case FieldKind::Double:
            return "double";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vector2:
            return "vector2";
        case FieldKind::Vector3:
            return "vector3";
        case FieldKind::Vector4:
            return "vector4";
        case FieldKind::Rotation:
            return "rotation";
        case FieldKind::Color:
            return "color";
        case FieldKind::Layer:
            return "layer";
        case FieldKind::LayerMask:
            return "layer mask";
        case FieldKind::Curve:
            return "curve";
        case FieldKind::ObjectReference:
            return "object reference";
        case FieldKind::ComponentReference:
            return "component reference";
        case FieldKind::Shared:
            return "asset or shared record";
        case FieldKind::Record:
            return "record";
        case FieldKind::List:
            return "list";
        case FieldKind::Hook:
            return "hook";
    }
    // Reached only by a number outside the enumerators.
    return "field";
}

// ---- TypeInfo ----

std::vector<const TypeInfo*> TypeInfo::Interfaces() const {
    std::vector<const TypeInfo*> result;
    for (const auto& [interface, cast] : interfaces) result.push_back(interface);
    return result;
}

// Compares descriptions by address, so both must come from the same registry. An interface's own
// bases are followed too, because the search recurses into it.
bool TypeInfo::DerivesFrom(const TypeInfo& other) const {
    if (this == &other) return true;
    if (base && base->DerivesFrom(other)) return true;
    for (const auto& [interface, cast] : interfaces)
        if (interface->DerivesFrom(other)) return true;
    return false;
}

std::vector<TypeInfo::FieldRef> TypeInfo::Fields() const {
    // The recursion reaches the root class first, which puts its fields at the front. The returned
    // pointers stay good when more fields are registered, because appending to a deque does not
    // move its elements.
    std::vector<FieldRef> result = base ? base->Fields() : std::vector<FieldRef>{};
    for (const auto& field : fields) result.push_back({&field, this});
    return result;
}

std::optional<TypeInfo::FieldRef> TypeInfo::FindField(std::string_view fieldName) const {
    // The class's own fields are tried before its base's, so a field registered again under the
    // same name hides the inherited one here, while Fields() lists both.
    for (const auto& field : fields)
        if (field.name == fieldName) return FieldRef{&field, this};
    return base ? base->FindField(fieldName) : std::nullopt;
}

std::optional<TypeInfo::OperationRef> TypeInfo::FindOperation(std::string_view operationName) const {
    for (const auto& operation : operations)
        if (operation.name == operationName) return OperationRef{&operation, this};
    if (base)
        if (auto found = base->FindOperation(operationName)) return found;
    // Interfaces come last, so an operation registered on the class or a base wins over an
    // interface's operation of the same name.
    for (const auto& [interface, cast] : interfaces)
        if (auto found = interface->FindOperation(operationName)) return found;
    return std::nullopt;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
    return createComponent ? createComponent() : nullptr;
}

std::shared_ptr<void> TypeInfo::CreateShared() const {
    return createShared ? createShared() : nullptr;
}

// Walks the same graph as DerivesFrom, but applies the registered cast at each step. With multiple
// inheritance a base or interface can sit at a different address inside the object, so reusing
// self unchanged would point a field or operation at the wrong memory.
void* TypeInfo::UpcastTo(void* self, const TypeInfo& target) const {
    if (!self) return nullptr;
    if (this == &target) return self;
    // A dead end returns null rather than ending the search, so the interfaces still get their
    // turn.
    if (base && toBase)
        if (void* found = base->UpcastTo(toBase(self), target)) return found;
    for (const auto& [interface, cast] : interfaces)
        if (void* found = interface->UpcastTo(cast(self), target)) return found;
    return nullptr;
}

// ---- EnumInfo ----

std::optional<long long> EnumInfo::ValueOf(std::string_view valueName) const {
    // When a name is listed twice, the first entry counts.
    for (const auto& [entry, value] : values)
        if (entry == valueName) return value;
    return std::nullopt;
}

// Two names may share a number; the one listed first is returned. The pointer leads into this
// EnumInfo and lives as long as it does.
const std::string* EnumInfo::NameOf(long long value) const {
    for (const auto& [entry, number] : values)
        if (number == value) return &entry;
    return nullptr;
}

std::string EnumInfo::ListNames() const {
    std::string list;
    for (const auto& [entry, value] : values) {
        if (!list.empty()) list += ", ";
        list += entry;
    }
    return list;
}

// ---- TypeRegistry ----

namespace {
// The override behind Instance(), null while the program's own registry is in use.
TypeRegistry*& Installed() {
    static TypeRegistry* installed = nullptr;
    return installed;
}
}  // namespace

TypeRegistry::TypeRegistry() {
    // Never reset with the static managers: a serial must not come round again.
    static std::uint64_t made = 0;
    // Numbers start at 1, so 0 is never a registry's serial.
    serial = ++made;
}
TypeRegistry::~TypeRegistry() = default;

// The program's registry is built on the first call, even when another one is installed.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry program;
    return Installed() ? *Installed() : program;
}

// Only the pointer is kept: the caller owns the registry and must install another one, or null,
// before destroying it.
void TypeRegistry::Install(TypeRegistry* registry) {
    Installed() = registry;
}

std::shared_ptr<void> TypeRegistry::LoadAsset(const std::type_info& kind, const std::string& path,
                                              IAssetLookup::FromDataObject fromDataObject) const {
    if (!assets) {
        Log::Error("'{}' names a {} asset, but this type registry has no resources folder to find it in",
                   path, SimpleTypeName(kind));
        return nullptr;
    }
    return assets->Load(kind, path, fromDataObject);
}

std::optional<std::string> TypeRegistry::AssetPathOf(const void* identity) const {
    return assets ? assets->PathOf(identity) : std::nullopt;
}

// The checks come before the first change, so a refused registration leaves the registry as it
// was. Classes and enums share one set of names: a class cannot take the name of an enum, nor the
// other way round.
TypeInfo* TypeRegistry::Add(std::string name, std::type_index type, bool isInterface) {
    if (name.empty()) {
        Log::Error("A registered class needs a name ({})", type.name());
        return nullptr;
    }
    if (byName.count(name) || enumsByName.count(name)) {
        Log::Error("The type name '{}' is registered twice; the second registration is ignored", name);
        return nullptr;
    }
    if (byType.count(type)) {
        Log::Error("{} is registered twice (again as '{}'); the second registration is ignored",
                   byType.at(type)->Name(), name);
        return nullptr;
    }
    // TypeInfo's constructor is private and open to this friend class, but not to
    // std::make_unique, hence the plain new.
    types.push_back(std::unique_ptr<TypeInfo>(new TypeInfo(name, type, isInterface)));
    // The vector may reallocate, but that moves only the owning pointers, so info and the map
    // entries stay valid.
    TypeInfo* info = types.back().get();
    order.push_back(info);
    // The name is moved only here, after the TypeInfo has taken its own copy.
    byName.emplace(std::move(name), info);
    byType.emplace(type, info);
    return info;
}

void TypeRegistry::AddEnum(std::string name, std::type_index type,
                           std::vector<std::pair<std::string, long long>> values) {
    if (byName.count(name) || enumsByName.count(name) || enumsByType.count(type)) {
        Log::Error("The enum '{}' is registered twice; the second registration is ignored", name);
        return;
    }
    // The name is copied here because it is still needed as the map key below.
    enums.push_back(std::make_unique<EnumInfo>(name, type, std::move(values)));
    enumsByName.emplace(std::move(name), enums.back().get());
    enumsByType.emplace(type, enums.back().get());
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

// Matches the exact type only; an unregistered class is not resolved to its registered base.
const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
    auto it = enumsByName.find(name);
    return it == enumsByName.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enumsByType.find(type);
    return it == enumsByType.end() ? nullptr : it->second;
}

// The derivation test is transitive, so indirect subclasses are included. Interfaces and abstract
// classes without a factory drop out through IsConcrete.
std::vector<const TypeInfo*> TypeRegistry::ConcreteTypesOf(const TypeInfo& base) const {
    std::vector<const TypeInfo*> result;
    for (const TypeInfo* type : order)
        if (type->IsConcrete() && type->DerivesFrom(base)) result.push_back(type);
    return result;
}

std::vector<const TypeInfo*> TypeRegistry::ConcreteTypesOf(std::string_view baseName) const {
    const TypeInfo* base = Find(baseName);
    // An unknown name gives an empty list, the same as a base with no concrete classes.
    return base ? ConcreteTypesOf(*base) : std::vector<const TypeInfo*>{};
}

// ---- Reading and writing fields ----

void ReadFields(const TypeInfo& type, void* self, const Json& object, JsonReader& reader,
                std::initializer_list<std::string_view> reserved) {
    // Fields are driven by the members present in the JSON, so a field with no member is not
    // touched and keeps its current value.
    if (!object.is_object()) {
        reader.Expected(fmt::format("an object with the fields of {}", type.Name()), object);
        return;
    }
    for (const auto& [name, value] : object.items()) {
        // Reserved members are skipped before the field lookup, so they bring no warning, and a
        // field with the same name is not filled from them.
        if (std::find(reserved.begin(), reserved.end(), name) != reserved.end()) continue;
        // Held to the end of the iteration, so it covers both the warning and the field's own
        // read.
        auto scope = reader.Member(name);
        auto field = type.FindField(name);
        if (!field) {
            reader.Warning(fmt::format("{} has no field named '{}'; it is ignored", type.Name(), name));
            continue;
        }
        // The read function expects an object of the class that registered the field, which may be
        // a base. Its result is not used: it reports its own errors, and one bad value does not
        // stop the remaining fields.
        field->field->read(type.UpcastTo(self, *field->owner), value, reader);
    }
}

void WriteFields(const TypeInfo& type, const void* self, JsonWriter& writer, Json& into) {
    for (const auto& [field, owner] : type.Fields()) {
        auto scope = writer.Member(field->name);
        // If a base and a derived class both register a name, the derived value is written later
        // and replaces the base's, which agrees with the field that FindField picks on reading.
        into[field->name] = field->write(type.UpcastTo(self, *owner), writer);
    }
}

bool InvokeOperation(Object& target, std::string_view operation, const OperationArgument& argument,
                     const TypeRegistry* registry) {
    const TypeRegistry& types = registry ? *registry : TypeRegistry::Instance();
    // typeid on a reference to a polymorphic object gives its dynamic type, so the operation is
    // looked up on the real class and not on Object.
    const TypeInfo* type = types.Find(std::type_index(typeid(target)));
    if (!type) {
        Log::Error("{} of '{}' is not registered, so '{}' cannot be called on it",
                   SimpleTypeName(typeid(target)), target.DisplayName(), operation);
        return false;
    }
    auto found = type->FindOperation(operation);
    if (!found) {
        Log::Error("{} has no operation named '{}'", type->Name(), operation);
        return false;
    }
    const OperationInfo& info = *found->operation;
    // Goes straight from Object to the class that registered the operation, since that is the type
    // invoke expects. Null when the owner has no such conversion.
    void* self = found->owner->FromObject(&target);
    if (!self) {
        Log::Error("{}.{} cannot be called on '{}'", found->owner->Name(), info.name, target.DisplayName());
        return false;
    }
    bool hasArgument = argument.GetKind() != OperationArgument::Kind::None;
    // The order matters: invoke runs only once the presence of an argument matches, so an
    // operation that takes one is not handed null. An operation taking a float but given the
    // string "fast" gets as far as invoke, which returns false, and the message then says it takes
    // a float, not the string "fast".
    if (hasArgument != info.takesArgument || !info.invoke(self, hasArgument ? &argument : nullptr)) {
        Log::Error("{}.{} takes {}, not {}", type->Name(), info.name,
                   info.takesArgument ? info.parameterName : "no argument", argument.Describe());
        return false;
    }
    return true;
}

}  // namespace engine
