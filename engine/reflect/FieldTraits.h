/*
 * Maps each C++ field type to its JSON form at compile time: choosing FieldTraits<V> chooses a
 * field kind and a matching Read and Write. Simple types convert directly, lists call the traits
 * of their element type, and registered classes go through the detail functions to the type
 * registry. The JsonReader or JsonWriter passed along carries that registry, the current place in
 * the data and the errors. References may be filled in after Read has returned, so a value that
 * holds them must stay at its address until the reader's later work is done.
 */
#pragma once

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/Layers.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Each FieldTraits<V> gives the field kind, Read (reports its own error and returns false when the JSON
// does not fit; the value keeps what it had) and Write (the form Read takes back).

namespace detail {
// Reads exactly count numbers from a JSON list.
bool ReadFloats(const Json& json, float* out, int count, std::string_view expected, JsonReader& reader);
Json WriteFloats(const float* values, int count);
// A "$type" tag, if present, must name the record's own class: a value cannot hold a derived one.
bool ReadRecordValue(const TypeInfo& type, void* self, const Json& json, JsonReader& reader);
// A record held by pointer: "$type" picks a registered class deriving from the declared one. The
// result points at the declared class part of the new object.
std::shared_ptr<void> ReadSharedRecord(const TypeInfo& declared, const Json& json, JsonReader& reader);
Json WriteRecord(const TypeInfo& declared, const TypeInfo& actual, const void* self, JsonWriter& writer);
std::string RecordTypeName(const TypeRegistry& registry, const std::type_info& type);
}  // namespace detail

// Registered structs held by value.
template <class V>
struct FieldTraits {
    // Any type without a specialisation of its own lands here. A class compiles and is then looked
    // up in the registry at run time; something like a raw pointer stops the build.
    static_assert(std::is_class_v<V>, "This field type has no data form");
    static constexpr FieldKind kind = FieldKind::Record;
    static bool Read(const Json& json, V& value, JsonReader& reader) {
        const TypeInfo* type = reader.Registry().template Find<V>();
        if (!type) {
            reader.Error(fmt::format("the class {} of this field is not registered",
                                     detail::RecordTypeName(reader.Registry(), typeid(V))));
            return false;
        }
        return detail::ReadRecordValue(*type, &value, json, reader);
    }
    static Json Write(const V& value, JsonWriter& writer) {
        const TypeInfo* type = writer.Registry().template Find<V>();
        if (!type) {
            writer.Error(fmt::format("the class {} of this field is not registered",
                                     detail::RecordTypeName(writer.Registry(), typeid(V))));
            // The JSON null takes the place of the value, so the surrounding data stays well
            // formed after the error.
            return nullptr;
        }
        // A value held directly is exactly its declared class, so the same type is passed twice
        // and no "$type" tag is written.
        return detail::WriteRecord(*type, *type, &value, writer);
    }
};

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static bool Read(const Json& json, bool& value, JsonReader& reader) {
        // Only the JSON words true and false fit; 0, 1 and "true" are refused rather than
        // converted.
        if (!json.is_boolean()) {
            reader.Expected("true or false", json);
            return false;
        }
        value = json.get<bool>();
        return true;
    }
    static Json Write(const bool& value, JsonWriter&) { return value; }
};

template <class V>
    requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct FieldTraits<V> {
    static constexpr FieldKind kind = FieldKind::Integer;
    // The JSON library keeps a number as unsigned, signed or floating, and each storage gets its
    // own branch and range check. A number outside the range of V is refused, not wrapped: a
    // signed 8-bit field takes 127 and reports 128.
    static bool Read(const Json& json, V& value, JsonReader& reader) {
        using Limits = std::numeric_limits<V>;
        // Kept as a lambda so the text is formatted only on failure. The minimum is shown as
        // signed and the maximum as unsigned, which covers each width: a 16-bit unsigned field
        // says "from 0 to 65535".
        auto expected = [] {
            return fmt::format("a whole number from {} to {}", static_cast<long long>(Limits::min()),
                               static_cast<unsigned long long>(Limits::max()));
        };
        // Must come before the is_number_integer test, which is also true for unsigned numbers.
        // Read as long long, anything above 9223372036854775807 would turn negative.
        if (json.is_number_unsigned()) {
            auto number = json.get<unsigned long long>();
            if (number > static_cast<unsigned long long>(Limits::max()))
                return Fail(json, reader, expected());
            value = static_cast<V>(number);
            return true;
        }
        if (json.is_number_integer()) {
            auto number = json.get<long long>();
            // The upper bound is compared as unsigned because the maximum of a 64-bit unsigned V
            // does not fit long long. The test for number > 0 protects negatives in that
            // comparison: -5 cast to unsigned is 18446744073709551611 and would look too large for
            // an int field.
            if (number < static_cast<long long>(Limits::min()) ||
                (number > 0 &&
                 static_cast<unsigned long long>(number) > static_cast<unsigned long long>(Limits::max())))
                return Fail(json, reader, expected());
            value = static_cast<V>(number);
            return true;
        }
        if (json.is_number_float()) {
            double number = json.get<double>();
            // 3.0 is a whole number that a tool happened to write with a decimal point.
            if (std::isfinite(number) && std::floor(number) == number &&
                number >= static_cast<double>(Limits::min()) &&
                number <= static_cast<double>(Limits::max())) {
                value = static_cast<V>(number);
                return true;
            }
        }
        return Fail(json, reader, expected());
    }
    static Json Write(const V& value, JsonWriter&) { return value; }

private:
    // Returns false every time, so that a failing branch can report and leave in one statement.
    static bool Fail(const Json& json, JsonReader& reader, const std::string& expected) {
        reader.Expected(expected, json);
        return false;
    }
};

template <class V>
    requires std::is_floating_point_v<V>
struct FieldTraits<V> {
    static constexpr FieldKind kind = std::is_same_v<V, float> ? FieldKind::Float : FieldKind::Double;
    static bool Read(const Json& json, V& value, JsonReader& reader) {
        // Whole numbers count as well, so 2 reads as 2.0.
        if (!json.is_number()) {
            reader.Expected("a number", json);
            return false;
        }
        value = static_cast<V>(json.get<double>());
        return true;
    }
    static Json Write(const V& value, JsonWriter&) {
        // Only float goes through FloatToJson, as the elements of vectors and curves do; the wider
        // types are written as a double.
        if constexpr (std::is_same_v<V, float>)
            return FloatToJson(value);
        else
            return static_cast<double>(value);
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static bool Read(const Json& json, std::string& value, JsonReader& reader) {
        if (!json.is_string()) {
            reader.Expected("a string", json);
            return false;
        }
        value = json.get<std::string>();
        return true;
    }
    static Json Write(const std::string& value, JsonWriter&) { return value; }
};

// Registered enums: by value name or by number.
template <class V>
    requires std::is_enum_v<V>
struct FieldTraits<V> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static bool Read(const Json& json, V& value, JsonReader& reader) {
        // The registry supplies the names and the legal numbers, so an enum that was not
        // registered cannot be read in either form.
        const EnumInfo* info = reader.Registry().FindEnum(std::type_index(typeid(V)));
        if (!info) {
            reader.Error(
                fmt::format("the enum {} of this field is not registered", SimpleTypeName(typeid(V))));
            return false;
        }
        if (json.is_string()) {
            if (auto number = info->ValueOf(json.get_ref<const std::string&>())) {
                value = static_cast<V>(*number);
                return true;
            }
        } else if (json.is_number_integer()) {
            long long number = json.get<long long>();
            // A number is taken only if a registered value has it; an unknown number and an
            // unknown name end in the same message below.
            if (info->NameOf(number)) {
                value = static_cast<V>(number);
                return true;
            }
        }
        reader.Expected(fmt::format("one of {} (a {} by name or number)", info->ListNames(), info->Name()),
                        json);
        return false;
    }
    // Prefers the name, so saved data still fits after the enum's values are renumbered. A value
    // without a registered name goes out as its number, with no error.
    static Json Write(const V& value, JsonWriter& writer) {
        long long number = static_cast<long long>(value);
        const EnumInfo* info = writer.Registry().FindEnum(std::type_index(typeid(V)));
        if (info)
            if (const std::string* name = info->NameOf(number)) return *name;
        return number;
    }
};

template <>
struct FieldTraits<glm::vec2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static bool Read(const Json& json, glm::vec2& value, JsonReader& reader) {
        glm::vec2 read;
        // ReadFloats fills the vector through the address of x and relies on glm keeping the
        // components next to each other in memory. The vec3 and vec4 versions do the same.
        if (!detail::ReadFloats(json, &read.x, 2, "a list of 2 numbers [x, y]", reader)) return false;
        value = read;
        return true;
    }
    static Json Write(const glm::vec2& value, JsonWriter&) { return detail::WriteFloats(&value.x, 2); }
};

template <>
struct FieldTraits<glm::vec3> {
    static constexpr FieldKind kind = FieldKind::Vector3;
    static bool Read(const Json& json, glm::vec3& value, JsonReader& reader) {
        glm::vec3 read;
        if (!detail::ReadFloats(json, &read.x, 3, "a list of 3 numbers [x, y, z]", reader)) return false;
        value = read;
        return true;
    }
    static Json Write(const glm::vec3& value, JsonWriter&) { return detail::WriteFloats(&value.x, 3); }
};

template <>
struct FieldTraits<glm::vec4> {
    static constexpr FieldKind kind = FieldKind::Vector4;
    static bool Read(const Json& json, glm::vec4& value, JsonReader& reader) {
        glm::vec4 read;
        if (!detail::ReadFloats(json, &read.x, 4, "a list of 4 numbers [x, y, z, w]", reader)) return false;
        value = read;
        return true;
    }
    static Json Write(const glm::vec4& value, JsonWriter&) { return detail::WriteFloats(&value.x, 4); }
};

// [x, y, z, w], or {"euler": [x, y, z]} in degrees.
template <>
struct FieldTraits<glm::quat> {
    static constexpr FieldKind kind = FieldKind::Rotation;
    static bool Read(const Json& json, glm::quat& value, JsonReader& reader);
    static Json Write(const glm::quat& value, JsonWriter& writer);
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static bool Read(const Json& json, Color& value, JsonReader& reader);
    static Json Write(const Color& value, JsonWriter& writer);
};

template <>
struct FieldTraits<LayerIndex> {
    // Reads a layer number or a layer name, but writes the number.
    static constexpr FieldKind kind = FieldKind::Layer;
    static bool Read(const Json& json, LayerIndex& value, JsonReader& reader);
    static Json Write(const LayerIndex& value, JsonWriter& writer);
};

template <>
struct FieldTraits<LayerMask> {
    // Reads one number holding all the bits or a list of layers, and writes the number, so a list
    // does not come back as a list.
    static constexpr FieldKind kind = FieldKind::LayerMask;
    static bool Read(const Json& json, LayerMask& value, JsonReader& reader);
    static Json Write(const LayerMask& value, JsonWriter& writer);
};

// A list of keys, each [time, value], [time, value, inTangent, outTangent] or an object with those names.
template <>
struct FieldTraits<Curve> {
    static constexpr FieldKind kind = FieldKind::Curve;
    static bool Read(const Json& json, Curve& value, JsonReader& reader);
    static Json Write(const Curve& value, JsonWriter& writer);
};

// The file-local id of a scene object or component, or null.
template <class T>
struct FieldTraits<Ref<T>> {
    // GameObject is the one type that counts as an object reference; every other T is treated as a
    // component or an interface of one.
    static constexpr FieldKind kind =
        std::is_same_v<T, GameObject> ? FieldKind::ObjectReference : FieldKind::ComponentReference;
    // The reader is handed the Ref itself, and the target may be set only after the rest of the
    // data has been read. Until then the Ref must not move or be destroyed.
    static bool Read(const Json& json, Ref<T>& value, JsonReader& reader) {
        return reader.ReadReference(json, value);
    }
    static Json Write(const Ref<T>& value, JsonWriter& writer) {
        // The cast looks at the real object behind the pointer, so T may be an interface that does
        // not derive from Object. An empty Ref passes through as a null pointer and is written as
        // JSON null.
        const Object* object = dynamic_cast<const Object*>(value.Get());
        if (!object) return nullptr;
        return writer.IdOf(object);
    }
};

// A string is an asset's resources path ("Sprites/Wood_1"); an object is a record written inline, with
// "$type" naming a derived class where the declared one is not meant.
template <class U>
struct FieldTraits<std::shared_ptr<U>> {
    static constexpr FieldKind kind = FieldKind::Shared;
    // The shape of the JSON picks one form, tried in this order: null, path, kept asset, inline
    // record. Once a form is picked, a failure in it is final and the others are not tried; the
    // pointer then keeps what it had.
    static bool Read(const Json& json, std::shared_ptr<U>& value, JsonReader& reader) {
        if (json.is_null()) {
            value = nullptr;
            return true;
        }
        // May be null when U is not registered. Such a field can still take a path or a kept
        // asset, but not an inline record.
        const TypeInfo* declared = reader.Registry().template Find<U>();
        std::string name = detail::RecordTypeName(reader.Registry(), typeid(U));
        if (json.is_string()) {
            const std::string& path = json.get_ref<const std::string&>();
            auto asset = reader.Registry().template LoadAsset<std::remove_const_t<U>>(path);
            if (!asset) {
                reader.Error(
                    fmt::format("expected the resources path of a {} asset; '{}' was not found", name, path));
                return false;
            }
            value = std::move(asset);
            return true;
        }
        // Has to come before the record test, since both forms are objects and {"$asset": 3} would
        // otherwise be read as the fields of a record.
        if (json.is_object() && json.contains("$asset")) {
            const Json& index = json["$asset"];
            const std::shared_ptr<void>* kept =
                index.is_number_integer() ? reader.FindAsset(index.get<long long>()) : nullptr;
            if (!kept) {
                reader.Expected("an asset kept by this copy", json);
                return false;
            }
            // Write made this untyped pointer from a shared_ptr<U>, so casting it back is correct
            // only for the same U.
            value = std::static_pointer_cast<U>(*kept);
            return true;
        }
        // Classes marked as data objects are not read inline; they have to come by path or as a
        // kept asset.
        if (json.is_object() && declared && !declared->IsDataObject()) {
            auto created = detail::ReadSharedRecord(*declared, json, reader);
            if (!created) return false;
            // ReadSharedRecord has already moved the pointer to the U part of the object, so a
            // static cast is enough, and the field shares ownership of the whole object.
            value = std::static_pointer_cast<U>(created);
            return true;
        }
        reader.Expected(declared && !declared->IsDataObject()
                            ? fmt::format("a {} record (an object) or the resources path of one", name)
                            : fmt::format("the resources path of a {} asset", name),
                        json);
        return false;
    }
    // Chooses the first form that applies: null, the resources path, an inline record, a kept
    // asset. The path comes before the record, so an object loaded from the resources is saved as
    // a link to it and not as a copy of its fields.
    static Json Write(const std::shared_ptr<U>& value, JsonWriter& writer) {
        if (!value) return nullptr;
        if (auto path = writer.Registry().AssetPathOf(detail::Identity(value.get()))) return *path;
        const TypeInfo* declared = writer.Registry().template Find<U>();
        if (declared && !declared->IsDataObject()) {
            const std::type_info* dynamicType = &typeid(U);
            const void* self = value.get();
            if constexpr (std::is_polymorphic_v<U>) {
                // For a polymorphic U the object may be of a derived class. typeid then gives that
                // class, and the cast to const void* gives the start of the whole object, which
                // can differ from the address of its U part. WriteRecord needs the two to match.
                // Without virtual functions neither can be asked, so the declared class and
                // pointer stand.
                dynamicType = &typeid(*value);
                self = dynamic_cast<const void*>(value.get());
            }
            const TypeInfo* actual = writer.Registry().Find(std::type_index(*dynamicType));
            if (!actual) {
                writer.Error(fmt::format("the class {} is not registered; written as null",
                                         SimpleTypeName(*dynamicType)));
                return nullptr;
            }
            return detail::WriteRecord(*declared, *actual, self, writer);
        }
        // Reached by data objects and by types that are not registered. The number from AddAsset
        // is what Read later gives to FindAsset, so it has meaning only for a reader that knows
        // the same kept assets.
        if (writer.KeepsAssetsByIdentity()) {
            // A shared_ptr<void> cannot be made from a pointer to const, so const is dropped
            // first; the object itself is not changed.
            auto untyped =
                std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<U>>(value));
            return Json{{"$asset", writer.AddAsset(std::move(untyped))}};
        }
        writer.Error(fmt::format(
            "this {} was not loaded from the resources folder, so it has no path; written as null",
            detail::RecordTypeName(writer.Registry(), typeid(U))));
        return nullptr;
    }
};

// Elements that do not read keep their default value, so the others keep their places.
template <class E, class A>
struct FieldTraits<std::vector<E, A>> {
    static constexpr FieldKind kind = FieldKind::List;
    // Returns true for any list, even if some elements failed: [1, "x", 3] read into ints gives 1,
    // 0, 3 with an error for the middle one.
    static bool Read(const Json& json, std::vector<E, A>& value, JsonReader& reader) {
        if (!json.is_array()) {
            reader.Expected("a list", json);
            return false;
        }
        // Without the clear, resize would keep the old elements, and one that fails to read would
        // show its former value instead of the default.
        value.clear();
        // Sized once: references inside the elements are filled in later through their addresses.
        value.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto scope = reader.Index(i);
            // std::vector<bool> packs its bits and hands out proxies, not bool references, so the
            // element is read into a local first.
            if constexpr (std::is_same_v<E, bool>) {
                bool element = false;
                if (FieldTraits<bool>::Read(json[i], element, reader)) value[i] = element;
            } else {
                FieldTraits<E>::Read(json[i], value[i], reader);
            }
        }
        return true;
    }
    static Json Write(const std::vector<E, A>& value, JsonWriter& writer) {
        Json out = Json::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Keeps the index on the writer's path while the element is written, so an error
            // inside it names its place.
            auto scope = writer.Index(i);
            if constexpr (std::is_same_v<E, bool>)
                out.push_back(static_cast<bool>(value[i]));
            else
                out.push_back(FieldTraits<E>::Write(value[i], writer));
        }
        return out;
    }
};

// Any registered value outside a file of objects: save data, settings, tools.
template <class V>
bool ReadValue(const Json& json, V& value, JsonReader& reader) {
    // Succeeds or fails as the traits of V do, so false means the reader holds the error.
    // References in the value are complete only once the reader's deferred work has run.
    return FieldTraits<V>::Read(json, value, reader);
}
template <class V>
Json WriteValue(const V& value, JsonWriter& writer) {
    return FieldTraits<V>::Write(value, writer);
}

}  // namespace engine
