#pragma once

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <nlohmann/ordered_map.hpp>

#include <any>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/reflect/Json.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/TypeRegistry.h"

// The save form of every value a save value can hold: the JSON that goes into the preference store.
// It differs from the designer data files' form where a stored shape is fixed (vectors are objects with
// "x", "y", "z"; enums are their numbers; a dictionary with text keys is an object), so it has its own
// conversions: SaveJson<T> for each kind, and for registered records a walk over the record's fields
// in the type registry that converts each field's data-file form into its save form and back.
//
// Every read treats its input as outside input: anything that does not fit throws SerializationError
// with the JSON path, and nothing is half-read into the caller's value.
namespace Zelk::Serialization {

using Json = engine::Json;

// A dictionary that enumerates in insertion order, so a stored object keeps the order of its members.
template <class K, class V>
using Dictionary = nlohmann::ordered_map<K, V>;

class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stored text beyond these is unreadable data. A board of 100 items is about 5 KB and the deepest
// save shape (a snapshot entry holding a list of records holding a date) nests 6 levels.
inline constexpr std::size_t MaxTextBytes = 4 * 1024 * 1024;  // bytes
inline constexpr int MaxDepth = 64;                           // nested arrays and objects

// A value of any kind a save value holds, with what it takes to write it: what a snapshot keeps of
// each save value. Written where a value of any kind is declared, it carries a "$type" tag naming its
// kind; at the top level of a text it carries none.
class BoxedValue {
public:
    BoxedValue() = default;
    template <class T>
    static BoxedValue Of(T value);

    bool HasValue() const { return ops != nullptr; }
    template <class T>
    const T* Get() const {
        return std::any_cast<T>(&value);
    }
    // The value's kind as its tag names it ("int", "List<MergeItemInfo>"); empty when there is none.
    std::string TypeName(const engine::TypeRegistry& registry) const;
    // The untagged save form.
    Json Write(engine::JsonWriter& writer) const;

private:
    struct Ops {
        Json (*write)(const std::any& value, engine::JsonWriter& writer);
        std::string (*typeName)(const engine::TypeRegistry& registry);
    };
    template <class T>
    static const Ops* OpsFor();

    std::any value;
    const Ops* ops = nullptr;
};

// Throws SerializationError naming where in the document the problem is.
[[noreturn]] void Fail(const engine::JsonContext& where, std::string_view message);
[[noreturn]] void FailExpected(const engine::JsonContext& where, std::string_view what, const Json& got);

// Teaches the record walk the element type of a list or shared field type used inside a record
// (std::vector<E>, std::shared_ptr<U>, nested as deep as needed). Lists of bool, numbers, text and
// vectors are known already; any other list or shared field inside a record is refused, rather than
// stored in a form that would not read back, until its type is taught here from the owner module's
// registration function. Types used directly as a save value's value are taught on first use.
template <class V>
void TeachFieldType();

// The save form of a T. Specialised below for each kind; the primary template handles registered
// records, whose fields are walked through the type registry. Each form has
//     static Json Write(const T& value, engine::JsonWriter& writer);
//     static void Read(const Json& json, T& value, engine::JsonReader& reader);  // throws
//     static std::string TypeName(const engine::TypeRegistry& registry);         // the tag's text
// A module may specialise it for a record of its own whose fields the registry cannot describe.
template <class T>
struct SaveJson;

namespace detail {

template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
inline constexpr bool IsSharedValue = IsShared<T>::value;

// The registered record class of a C++ type; throws when it is not registered.
const engine::TypeInfo& RecordType(const engine::TypeRegistry& registry, const std::type_info& type);
// The registered name, else the C++ name without namespaces.
std::string RegisteredName(const engine::TypeRegistry& registry, const std::type_info& type);
Json WriteRecord(const engine::TypeInfo& type, const void* self, engine::JsonWriter& writer);
void ReadRecord(const engine::TypeInfo& type, void* self, const Json& json, engine::JsonReader& reader);
void TeachElementType(std::type_index container, bool isList, std::type_index element);
// The kind a save value of this tag holds, read from content; throws when no save value holds one.
BoxedValue ReadTaggedValue(const std::string& tag, const Json& content, engine::JsonReader& reader);
// A "$type" member on an object-shaped value read into a known type must name that type.
void CheckOwnTag(const Json& json, const std::string& expected, engine::JsonReader& reader);
void ReadFloats(const Json& json, float* out, int count, engine::JsonReader& reader,
                const std::string& typeName);
Json WriteFloats(const float* values, int count, engine::JsonWriter& writer);
double ReadNumber(const Json& json, bool asFloat, engine::JsonReader& reader);
Json WriteNumber(double value, engine::JsonWriter& writer);

template <class V>
V ReadInteger(const Json& json, engine::JsonReader& reader) {
    using Limits = std::numeric_limits<V>;
    auto fail = [&]() -> V {
        FailExpected(reader,
                     fmt::format("a whole number from {} to {}", static_cast<long long>(Limits::min()),
                                 static_cast<unsigned long long>(Limits::max())),
                     json);
    };
    if (json.is_number_unsigned()) {
        auto number = json.get<unsigned long long>();
        if (number > static_cast<unsigned long long>(Limits::max())) return fail();
        return static_cast<V>(number);
    }
    if (json.is_number_integer()) {
        auto number = json.get<long long>();
        if (number < static_cast<long long>(Limits::min())) return fail();
        if (number > 0 &&
            static_cast<unsigned long long>(number) > static_cast<unsigned long long>(Limits::max()))
            return fail();
        return static_cast<V>(number);
    }
    if (json.is_number_float()) {
        // 3.0 is a whole number that an editor happened to write with a decimal point.
        double number = json.get<double>();
        if (std::isfinite(number) && std::floor(number) == number &&
            number >= static_cast<double>(Limits::min()) && number <= static_cast<double>(Limits::max()))
            return static_cast<V>(number);
    }
    return fail();
}

template <class T>
struct ContainerShape {
    static void Teach() {}
};
template <class E, class A>
struct ContainerShape<std::vector<E, A>> {
    static void Teach() {
        TeachElementType(typeid(std::vector<E, A>), true, typeid(E));
        TeachFieldType<E>();
    }
};
template <class U>
struct ContainerShape<std::shared_ptr<U>> {
    static void Teach() {
        TeachElementType(typeid(std::shared_ptr<U>), false, typeid(U));
        TeachFieldType<U>();
    }
};

}  // namespace detail

template <class V>
void TeachFieldType() {
    static const bool taught = (detail::ContainerShape<V>::Teach(), true);
    (void)taught;
}

template <class T>
struct SaveJson {
    static_assert(std::is_class_v<T>, "This type has no save form");
    static Json Write(const T& value, engine::JsonWriter& writer) {
        return detail::WriteRecord(detail::RecordType(writer.Registry(), typeid(T)), &value, writer);
    }
    static void Read(const Json& json, T& value, engine::JsonReader& reader) {
        detail::ReadRecord(detail::RecordType(reader.Registry(), typeid(T)), &value, json, reader);
    }
    static std::string TypeName(const engine::TypeRegistry& registry) {
        return detail::RegisteredName(registry, typeid(T));
    }
};

template <>
struct SaveJson<bool> {
    static Json Write(const bool& value, engine::JsonWriter&) { return value; }
    static void Read(const Json& json, bool& value, engine::JsonReader& reader) {
        if (!json.is_boolean()) FailExpected(reader, "true or false", json);
        value = json.get<bool>();
    }
    static std::string TypeName(const engine::TypeRegistry&) { return "bool"; }
};

template <class V>
    requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct SaveJson<V> {
    static Json Write(const V& value, engine::JsonWriter&) { return value; }
    static void Read(const Json& json, V& value, engine::JsonReader& reader) {
        value = detail::ReadInteger<V>(json, reader);
    }
    static std::string TypeName(const engine::TypeRegistry&) {
        if constexpr (std::is_same_v<V, int>) return "int";
        return fmt::format("{}int{}", std::is_signed_v<V> ? "" : "u", 8 * sizeof(V));
    }
};

template <class V>
    requires std::is_floating_point_v<V>
struct SaveJson<V> {
    static Json Write(const V& value, engine::JsonWriter& writer) {
        // A float goes out as the shortest decimal that reads back as the same float (0.1f as 0.1).
        if constexpr (std::is_same_v<V, float>)
            return detail::WriteNumber(engine::FloatToJson(value), writer);
        else
            return detail::WriteNumber(static_cast<double>(value), writer);
    }
    static void Read(const Json& json, V& value, engine::JsonReader& reader) {
        value = static_cast<V>(detail::ReadNumber(json, std::is_same_v<V, float>, reader));
    }
    static std::string TypeName(const engine::TypeRegistry&) {
        return std::is_same_v<V, float> ? "float" : "double";
    }
};

template <>
struct SaveJson<std::string> {
    static Json Write(const std::string& value, engine::JsonWriter&) { return value; }
    static void Read(const Json& json, std::string& value, engine::JsonReader& reader) {
        if (!json.is_string()) FailExpected(reader, "a string", json);
        value = json.get<std::string>();
    }
    static std::string TypeName(const engine::TypeRegistry&) { return "string"; }
};

// Stored as its number. A registered enum only takes the numbers it names.
template <class V>
    requires std::is_enum_v<V>
struct SaveJson<V> {
    using Number = std::underlying_type_t<V>;
    static Json Write(const V& value, engine::JsonWriter&) { return static_cast<Number>(value); }
    static void Read(const Json& json, V& value, engine::JsonReader& reader) {
        Number number = detail::ReadInteger<Number>(json, reader);
        const engine::EnumInfo* info = reader.Registry().FindEnum(std::type_index(typeid(V)));
        if (info && !info->NameOf(static_cast<long long>(number)))
            FailExpected(
                reader, fmt::format("the number of one of {}'s values ({})", info->Name(), info->ListNames()),
                json);
        value = static_cast<V>(number);
    }
    static std::string TypeName(const engine::TypeRegistry& registry) {
        const engine::EnumInfo* info = registry.FindEnum(std::type_index(typeid(V)));
        return info ? info->Name() : engine::SimpleTypeName(typeid(V));
    }
};

template <>
struct SaveJson<glm::vec2> {
    static Json Write(const glm::vec2& value, engine::JsonWriter& writer) {
        return detail::WriteFloats(&value.x, 2, writer);
    }
    static void Read(const Json& json, glm::vec2& value, engine::JsonReader& reader) {
        detail::ReadFloats(json, &value.x, 2, reader, "Vector2");
    }
    static std::string TypeName(const engine::TypeRegistry&) { return "Vector2"; }
};

template <>
struct SaveJson<glm::vec3> {
    static Json Write(const glm::vec3& value, engine::JsonWriter& writer) {
        return detail::WriteFloats(&value.x, 3, writer);
    }
    static void Read(const Json& json, glm::vec3& value, engine::JsonReader& reader) {
        detail::ReadFloats(json, &value.x, 3, reader, "Vector3");
    }
    static std::string TypeName(const engine::TypeRegistry&) { return "Vector3"; }
};

// A record held by pointer; absent is JSON null. The pointer must hold exactly the declared class:
// the stored form carries no tag, so a derived record could not be read back as itself.
template <class U>
struct SaveJson<std::shared_ptr<U>> {
    static Json Write(const std::shared_ptr<U>& value, engine::JsonWriter& writer) {
        if (!value) return nullptr;
        if constexpr (std::is_polymorphic_v<U>) {
            const U& held = *value;
            if (typeid(held) != typeid(U))
                Fail(writer, fmt::format("a {} held where a {} is declared cannot be stored",
                                         detail::RegisteredName(writer.Registry(), typeid(held)),
                                         detail::RegisteredName(writer.Registry(), typeid(U))));
        }
        return SaveJson<U>::Write(*value, writer);
    }
    static void Read(const Json& json, std::shared_ptr<U>& value, engine::JsonReader& reader) {
        if (json.is_null()) {
            value = nullptr;
            return;
        }
        static_assert(std::is_default_constructible_v<U> && !std::is_abstract_v<U>,
                      "A stored record must be default constructible");
        auto made = std::make_shared<U>();
        SaveJson<U>::Read(json, *made, reader);
        value = std::move(made);
    }
    static std::string TypeName(const engine::TypeRegistry& registry) {
        return SaveJson<U>::TypeName(registry);
    }
};

namespace detail {
// Inside a list or dictionary an absent record has no meaning to the game that reads it back.
template <class E>
void CheckPresent(const E& element, engine::JsonContext& where) {
    if constexpr (IsSharedValue<E>)
        if (!element) Fail(where, "an absent record cannot be stored inside a list or dictionary");
}
template <class E>
void ReadElement(const Json& json, E& element, engine::JsonReader& reader) {
    if constexpr (IsSharedValue<E>)
        if (json.is_null()) FailExpected(reader, "a record (an absent one has no place here)", json);
    SaveJson<E>::Read(json, element, reader);
}
}  // namespace detail

template <class E, class A>
struct SaveJson<std::vector<E, A>> {
    static Json Write(const std::vector<E, A>& value, engine::JsonWriter& writer) {
        Json out = Json::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto scope = writer.Index(i);
            if constexpr (std::is_same_v<E, bool>) {
                out.push_back(static_cast<bool>(value[i]));
            } else {
                detail::CheckPresent(value[i], writer);
                out.push_back(SaveJson<E>::Write(value[i], writer));
            }
        }
        return out;
    }
    static void Read(const Json& json, std::vector<E, A>& value, engine::JsonReader& reader) {
        if (!json.is_array()) FailExpected(reader, "a list", json);
        std::vector<E, A> read;
        read.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto scope = reader.Index(i);
            E element{};
            detail::ReadElement(json[i], element, reader);
            read.push_back(std::move(element));
        }
        value = std::move(read);
    }
    static std::string TypeName(const engine::TypeRegistry& registry) {
        return "List<" + SaveJson<E>::TypeName(registry) + ">";
    }
};

// Text keys: an object with one member per entry. Any other key: a list of {"Key": ..., "Value": ...}.
template <class K, class V, class L, class A>
struct SaveJson<nlohmann::ordered_map<K, V, L, A>> {
    using Map = nlohmann::ordered_map<K, V, L, A>;
    static Json Write(const Map& value, engine::JsonWriter& writer) {
        if constexpr (std::is_same_v<K, std::string>) {
            Json out = Json::object();
            for (const auto& [key, entry] : value) {
                auto scope = writer.Member(key);
                detail::CheckPresent(entry, writer);
                out[key] = SaveJson<V>::Write(entry, writer);
            }
            return out;
        } else {
            Json out = Json::array();
            std::size_t index = 0;
            for (const auto& [key, entry] : value) {
                auto scope = writer.Index(index++);
                detail::CheckPresent(entry, writer);
                Json pair = Json::object();
                pair["Key"] = SaveJson<K>::Write(key, writer);
                pair["Value"] = SaveJson<V>::Write(entry, writer);
                out.push_back(std::move(pair));
            }
            return out;
        }
    }
    static void Read(const Json& json, Map& value, engine::JsonReader& reader) {
        Map read;
        if constexpr (std::is_same_v<K, std::string>) {
            if (!json.is_object()) FailExpected(reader, "an object with one member per entry", json);
            for (const auto& [key, entry] : json.items()) {
                auto scope = reader.Member(key);
                V element{};
                detail::ReadElement(entry, element, reader);
                read.emplace(key, std::move(element));
            }
        } else {
            if (!json.is_array())
                FailExpected(reader, "a list of {\"Key\": ..., \"Value\": ...} entries", json);
            for (std::size_t i = 0; i < json.size(); ++i) {
                auto scope = reader.Index(i);
                const Json& pair = json[i];
                if (!pair.is_object() || pair.size() != 2 || !pair.contains("Key") || !pair.contains("Value"))
                    FailExpected(reader, "an entry {\"Key\": ..., \"Value\": ...}", pair);
                K key{};
                {
                    auto member = reader.Member("Key");
                    SaveJson<K>::Read(pair["Key"], key, reader);
                    if (read.find(key) != read.end()) Fail(reader, "this key appears twice");
                }
                V element{};
                auto member = reader.Member("Value");
                detail::ReadElement(pair["Value"], element, reader);
                read.emplace(std::move(key), std::move(element));
            }
        }
        value = std::move(read);
    }
    static std::string TypeName(const engine::TypeRegistry& registry) {
        return "Dictionary<" + SaveJson<K>::TypeName(registry) + "," + SaveJson<V>::TypeName(registry) + ">";
    }
};

// Where a value of any kind is declared it carries its tag: object-shaped values gain a "$type"
// member, anything else is wrapped as {"$type": ..., "$content": ...}.
template <>
struct SaveJson<BoxedValue> {
    static Json Write(const BoxedValue& value, engine::JsonWriter& writer);
    static void Read(const Json& json, BoxedValue& value, engine::JsonReader& reader);
    static std::string TypeName(const engine::TypeRegistry&) { return "object"; }
};

template <class T>
const BoxedValue::Ops* BoxedValue::OpsFor() {
    static const Ops ops{
        [](const std::any& value, engine::JsonWriter& writer) {
            return SaveJson<T>::Write(std::any_cast<const T&>(value), writer);
        },
        [](const engine::TypeRegistry& registry) { return SaveJson<T>::TypeName(registry); }};
    return &ops;
}

template <class T>
BoxedValue BoxedValue::Of(T value) {
    BoxedValue boxed;
    boxed.value = std::move(value);
    boxed.ops = OpsFor<T>();
    return boxed;
}

}  // namespace Zelk::Serialization
