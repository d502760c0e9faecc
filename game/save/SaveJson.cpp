/*
 * Converts values to the JSON kept in saves and back, with most of the work done for registered
 * records. On writing, the engine gives a field's data-file JSON and ToSave turns that into the
 * save form. On reading, ToData checks and converts the whole record first, and the engine fills
 * the object afterwards. Both directions recurse by field kind and share one process-wide table of
 * list and pointer element types, so such a type must be in the table before a record using it is
 * written or read. Fail puts the context's current path in front of its message, so a scope has to
 * be opened before the work it names.
 */
#include "game/save/SaveJson.h"

#include <optional>
#include <unordered_map>

#include "game/save/SerializableDateTime.h"

namespace Zelk::Serialization {

using engine::FieldKind;
using engine::JsonReader;
using engine::JsonWriter;
using engine::TypeInfo;
using engine::TypeRegistry;

// Never returns, and callers rely on that: switch cases end in a call to it without a break or
// return. With the path at "board" and the message "expected a list, got 3" the error reads
// "board: expected a list, got 3"; at the top level, where the path is empty, the message stands
// alone.
void Fail(const engine::JsonContext& where, std::string_view message) {
    std::string path = where.Path();
    throw SerializationError(path.empty() ? std::string(message) : fmt::format("{}: {}", path, message));
}

void FailExpected(const engine::JsonContext& where, std::string_view what, const Json& got) {
    Fail(where, fmt::format("expected {}, got {}", what, engine::QuoteJson(got)));
}

// An empty box gives an empty name instead of throwing, unlike Write, so the kind can be asked for
// without checking HasValue first.
std::string BoxedValue::TypeName(const TypeRegistry& registry) const {
    return ops ? ops->typeName(registry) : std::string();
}

Json BoxedValue::Write(JsonWriter& writer) const {
    if (!ops) Fail(writer, "an empty value has no save form");
    return ops->write(value, writer);
}

// The content is written before the tag is added, so an empty box throws before its missing name
// is asked for. An object is flattened beside its tag: {"x":1,"y":2} becomes
// {"$type":"Vector2","x":1,"y":2}. A list or a number has no members to put a tag next to, so 5
// held as an int becomes {"$type":"int","$content":5}.
Json SaveJson<BoxedValue>::Write(const BoxedValue& value, JsonWriter& writer) {
    Json content = value.Write(writer);
    Json out = Json::object();
    out["$type"] = value.TypeName(writer.Registry());
    // A dictionary may hold keys that look like the tag's own members; those are wrapped instead.
    if (content.is_object() && !content.contains("$type") && !content.contains("$content")) {
        for (auto& [name, member] : content.items()) out[name] = std::move(member);
    } else {
        out["$content"] = std::move(content);
    }
    return out;
}

// Undoes the two shapes made by Write. The box is assigned only from a finished result, so input
// that throws leaves the old value in place.
void SaveJson<BoxedValue>::Read(const Json& json, BoxedValue& value, JsonReader& reader) {
    auto tag = json.is_object() ? json.find("$type") : json.end();
    if (!json.is_object() || tag == json.end() || !tag->is_string())
        FailExpected(reader, "a value tagged with its kind (an object with a \"$type\" member)", json);
    // Exactly two members, the tag and "$content", mean a wrapper. This is unambiguous for written
    // data because Write wraps an object that has a "$content" key of its own, so a flattened one
    // never contains that name.
    if (json.size() == 2 && json.contains("$content")) {
        auto scope = reader.Member("$content");
        value = detail::ReadTaggedValue(tag->get<std::string>(), json["$content"], reader);
        return;
    }
    // The tag is left out of the copy because the value's own reader would otherwise see it as
    // data: a dictionary with text keys would gain an entry called "$type".
    Json content = Json::object();
    for (const auto& [name, member] : json.items())
        if (name != "$type") content[name] = member;
    value = detail::ReadTaggedValue(tag->get<std::string>(), content, reader);
}

namespace detail {

namespace {

// A name's position here is the component's index in memory and in the data-file array. Reading
// and writing both depend on this order, and shorter vectors use only the first two or three
// names.
constexpr const char* VectorMembers[] = {"x", "y", "z", "w"};

// What the type registry's field description does not tell: the type inside a list or behind a
// shared pointer. For std::vector<E> the element is E, for std::shared_ptr<U> it is U.
struct Container {
    FieldKind kind;  // List or Shared
    std::type_index element;
};

// The table is a function-local static, so it is built on first use and can be taught to from
// registration code, whatever order static objects start in. References to its entries stay valid
// when more are added, which lets ContainerOf hand them out.
std::unordered_map<std::type_index, Container>& Containers() {
    static std::unordered_map<std::type_index, Container> table = {
        {typeid(std::vector<bool>), {FieldKind::List, typeid(bool)}},
        {typeid(std::vector<int>), {FieldKind::List, typeid(int)}},
        {typeid(std::vector<long long>), {FieldKind::List, typeid(long long)}},
        {typeid(std::vector<float>), {FieldKind::List, typeid(float)}},
        {typeid(std::vector<double>), {FieldKind::List, typeid(double)}},
        {typeid(std::vector<std::string>), {FieldKind::List, typeid(std::string)}},
        {typeid(std::vector<glm::vec2>), {FieldKind::List, typeid(glm::vec2)}},
        {typeid(std::vector<glm::vec3>), {FieldKind::List, typeid(glm::vec3)}},
    };
    return table;
}

// The lower bound is signed and the upper one unsigned because no single 64-bit type holds both
// the smallest long long and the largest unsigned long long.
struct IntegerRange {
    std::type_index type;
    long long min;
    unsigned long long max;
};

template <class V>
IntegerRange RangeOf() {
    return {typeid(V), static_cast<long long>(std::numeric_limits<V>::min()),
            static_cast<unsigned long long>(std::numeric_limits<V>::max())};
}

// Matches the exact C++ type, not the width: long and long long are different types even where
// they are the same size, so both need an entry. Null means the type is not one of these integers;
// bool is left out on purpose of range checks and handled by its own kind.
const IntegerRange* FindIntegerRange(std::type_index type) {
    static const IntegerRange ranges[] = {
        RangeOf<char>(),           RangeOf<signed char>(), RangeOf<unsigned char>(),      RangeOf<short>(),
        RangeOf<unsigned short>(), RangeOf<int>(),         RangeOf<unsigned int>(),       RangeOf<long>(),
        RangeOf<unsigned long>(),  RangeOf<long long>(),   RangeOf<unsigned long long>(),
    };
    for (const auto& range : ranges)
        if (range.type == type) return &range;
    return nullptr;
}

// Finds the kind of a list's element, which has only a C++ type and no field description to carry
// a kind. An empty result means the element cannot be stored, and the callers turn it into an
// error.
std::optional<FieldKind> KindOf(std::type_index type, const TypeRegistry& registry) {
    if (type == typeid(bool)) return FieldKind::Bool;
    if (FindIntegerRange(type)) return FieldKind::Integer;
    if (type == typeid(float)) return FieldKind::Float;
    if (type == typeid(double)) return FieldKind::Double;
    if (type == typeid(std::string)) return FieldKind::String;
    if (type == typeid(glm::vec2)) return FieldKind::Vector2;
    if (type == typeid(glm::vec3)) return FieldKind::Vector3;
    if (type == typeid(glm::vec4)) return FieldKind::Vector4;
    if (registry.FindEnum(type)) return FieldKind::Enum;
    if (auto found = Containers().find(type); found != Containers().end()) return found->second.kind;
    if (registry.Find(type)) return FieldKind::Record;
    return std::nullopt;
}

// Reached only for List and Shared fields. Failing on an unknown type keeps the walk from guessing
// at what the elements are.
const Container& ContainerOf(std::type_index type, const engine::JsonContext& where) {
    auto found = Containers().find(type);
    if (found == Containers().end())
        Fail(where,
             "the save form does not know what this field holds; teach its type with "
             "Zelk::Serialization::TeachFieldType in the owner's registration");
    return found->second;
}

const TypeInfo& RecordOf(const TypeRegistry& registry, std::type_index type,
                         const engine::JsonContext& where) {
    const TypeInfo* record = registry.Find(type);
    if (!record) Fail(where, "the record class of this field is not registered");
    return *record;
}

// Anything other than Vector2 and Vector3 counts as 4, so call it only for the three vector kinds.
int VectorSize(FieldKind kind) {
    return kind == FieldKind::Vector2 ? 2 : kind == FieldKind::Vector3 ? 3 : 4;
}

// A check across several fields, which the per-field conversion cannot make. RecordToData calls it
// for each record it converts, so a date nested in a list or another record is covered too.
void CheckRecord(const TypeInfo& type, const Json& fields, JsonReader& reader) {
    if (type.Type() == typeid(SerializableDateTime)) {
        std::string problem = SerializableDateTime::ProblemWithStoredFields(fields);
        if (!problem.empty()) Fail(reader, problem);
    }
}

// Declared ahead because the record walk and the per-kind conversion call each other, once for
// each level of nesting.
Json ToSave(FieldKind kind, std::type_index type, const Json& data, JsonWriter& writer);
Json ToData(FieldKind kind, std::type_index type, const Json& save, JsonReader& reader);

// Handles a record nested in a field, where the engine has already written the whole record as
// data-file JSON. A field missing from that JSON is left out of the save as well, not treated as
// an error.
Json RecordToSave(const TypeInfo& type, const Json& data, JsonWriter& writer) {
    Json out = Json::object();
    for (const auto& [field, owner] : type.Fields()) {
        auto found = data.find(field->name);
        if (found == data.end()) continue;
        auto scope = writer.Member(field->name);
        out[field->name] = ToSave(field->kind, field->valueType, *found, writer);
    }
    return out;
}

// Walks the stored members rather than the registered fields, so an unknown name is refused while
// a field the save lacks is just absent from the result. The tag is checked first and then
// skipped, since it is not a field.
Json RecordToData(const TypeInfo& type, const Json& save, JsonReader& reader) {
    if (!save.is_object())
        FailExpected(reader, fmt::format("a {} (an object of its fields)", type.Name()), save);
    CheckOwnTag(save, type.Name(), reader);
    Json out = Json::object();
    for (const auto& [name, value] : save.items()) {
        if (name == "$type") continue;
        auto scope = reader.Member(name);
        auto field = type.FindField(name);
        if (!field) Fail(reader, fmt::format("{} has no field named '{}'", type.Name(), name));
        out[name] = ToData(field->field->kind, field->field->valueType, value, reader);
    }
    CheckRecord(type, out, reader);
    return out;
}

// Turns one field's data-file JSON into its save form. The type is needed beside the kind because
// the kind alone does not say which enum, record or element type is meant.
Json ToSave(FieldKind kind, std::type_index type, const Json& data, JsonWriter& writer) {
    const TypeRegistry& registry = writer.Registry();
    switch (kind) {
        case FieldKind::Bool:
        case FieldKind::Integer:
        case FieldKind::String:
            return data;
        case FieldKind::Float:
        case FieldKind::Double:
            if (data.is_number()) return WriteNumber(data.get<double>(), writer);
            return data;
        case FieldKind::Enum: {
            const engine::EnumInfo* info = registry.FindEnum(type);
            // The data-file form can give an enum by name, and the save holds its number: a name
            // whose value is 2 is stored as 2. A number is accepted only if the enum names it, the
            // same test that ToData applies when it is read back.
            if (data.is_string() && info)
                if (auto number = info->ValueOf(data.get_ref<const std::string&>())) return *number;
            if (data.is_number_integer() && info && info->NameOf(data.get<long long>())) return data;
            Fail(writer, fmt::format("{} names no value of its enum and would not read back",
                                     engine::QuoteJson(data)));
        }
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Vector4: {
            int count = VectorSize(kind);
            if (!data.is_array() || data.size() != static_cast<std::size_t>(count))
                Fail(writer, "a vector field did not write its numbers");
            // The data-file array [1, 2, 3] becomes {"x":1,"y":2,"z":3}.
            Json out = Json::object();
            for (int i = 0; i < count; ++i)
                out[VectorMembers[i]] = WriteNumber(data[static_cast<std::size_t>(i)].get<double>(), writer);
            return out;
        }
        case FieldKind::Record:
            return RecordToSave(RecordOf(registry, type, writer), data, writer);
        case FieldKind::Shared: {
            if (data.is_null()) return data;
            if (data.is_string())
                Fail(writer, "a resources asset has no save form; only records stored inline do");
            const TypeInfo& record = RecordOf(registry, ContainerOf(type, writer).element, writer);
            // A tag in the engine's output means the pointer holds a class other than the declared
            // one. The save form drops such tags, so storing it would bring it back as the
            // declared class.
            if (data.contains("$type"))
                Fail(writer, fmt::format("a {} here is not a {} itself and cannot be stored",
                                         engine::QuoteJson(data["$type"]), record.Name()));
            return RecordToSave(record, data, writer);
        }
        case FieldKind::List: {
            const Container& list = ContainerOf(type, writer);
            // Worked out once, since the elements share one declared type. An element that is
            // itself a list comes back through this case, with its own entry in the table.
            auto elementKind = KindOf(list.element, registry);
            if (!elementKind) Fail(writer, "the elements of this list have no save form");
            Json out = Json::array();
            for (std::size_t i = 0; i < data.size(); ++i) {
                auto scope = writer.Index(i);
                if (*elementKind == FieldKind::Shared && data[i].is_null())
                    Fail(writer, "an absent record cannot be stored inside a list");
                out.push_back(ToSave(*elementKind, list.element, data[i], writer));
            }
            return out;
        }
        default:
            Fail(writer, fmt::format("a {} field has no save form", engine::FieldKindName(kind)));
    }
}

// The reverse of ToSave, and stricter, because stored text may hold anything: each kind checks the
// JSON's type before converting. The result is data-file JSON for the engine to read, not yet a
// C++ value.
Json ToData(FieldKind kind, std::type_index type, const Json& save, JsonReader& reader) {
    const TypeRegistry& registry = reader.Registry();
    switch (kind) {
        case FieldKind::Bool:
            if (!save.is_boolean()) FailExpected(reader, "true or false", save);
            return save;
        case FieldKind::Integer: {
            const IntegerRange* range = FindIntegerRange(type);
            if (!range) Fail(reader, "this whole-number field has no save form");
            auto expected = [&] {
                return fmt::format("a whole number from {} to {}", range->min, range->max);
            };
            // Unsigned has to be tested first, because the library's is_number_integer is also
            // true for unsigned numbers. Read as a long long, 18446744073709551615 would turn into
            // -1 and pass the lower bound of a signed type.
            if (save.is_number_unsigned()) {
                if (save.get<unsigned long long>() > range->max) FailExpected(reader, expected(), save);
                return save;
            }
            if (save.is_number_integer()) {
                long long number = save.get<long long>();
                // The sign is checked before the cast, since a negative number cast to unsigned
                // would become huge and fail the upper bound.
                if (number < range->min ||
                    (number > 0 && static_cast<unsigned long long>(number) > range->max))
                    FailExpected(reader, expected(), save);
                return save;
            }
            // A whole number written with a decimal point is turned into a real integer, so 3.0
            // becomes 3 while 3.5 is refused.
            if (save.is_number_float()) {
                double number = save.get<double>();
                if (std::isfinite(number) && std::floor(number) == number &&
                    number >= static_cast<double>(range->min) && number <= static_cast<double>(range->max))
                    return number < 0 ? Json(static_cast<long long>(number))
                                      : Json(static_cast<unsigned long long>(number));
            }
            FailExpected(reader, expected(), save);
        }
        case FieldKind::Float:
        case FieldKind::Double:
            return ReadNumber(save, kind == FieldKind::Float, reader);
        case FieldKind::String:
            if (!save.is_string()) FailExpected(reader, "a string", save);
            return save;
        case FieldKind::Enum: {
            const engine::EnumInfo* info = registry.FindEnum(type);
            if (!info) Fail(reader, "the enum of this field is not registered");
            if (!save.is_number_integer() || !info->NameOf(save.get<long long>()))
                FailExpected(
                    reader,
                    fmt::format("the number of one of {}'s values ({})", info->Name(), info->ListNames()),
                    save);
            return save;
        }
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Vector4: {
            int count = VectorSize(kind);
            float values[4] = {0, 0, 0, 0};
            // ReadFloats checks the members and their range, then the components go out as a plain
            // array: {"x":1,"y":2} becomes [1, 2].
            ReadFloats(save, values, count, reader,
                       count == 2   ? "Vector2"
                       : count == 3 ? "Vector3"
                                    : "Vector4");
            Json out = Json::array();
            for (int i = 0; i < count; ++i) out.push_back(static_cast<double>(values[i]));
            return out;
        }
        case FieldKind::Record:
            return RecordToData(RecordOf(registry, type, reader), save, reader);
        case FieldKind::Shared: {
            if (save.is_null()) return save;
            return RecordToData(RecordOf(registry, ContainerOf(type, reader).element, reader), save, reader);
        }
        case FieldKind::List: {
            const Container& list = ContainerOf(type, reader);
            auto elementKind = KindOf(list.element, registry);
            if (!elementKind) Fail(reader, "the elements of this list have no save form");
            if (!save.is_array()) FailExpected(reader, "a list", save);
            Json out = Json::array();
            for (std::size_t i = 0; i < save.size(); ++i) {
                auto scope = reader.Index(i);
                // Null is a valid value for a shared field on its own, so the Shared case would
                // let it through; inside a list it has to be caught before that call.
                if (*elementKind == FieldKind::Shared && save[i].is_null())
                    FailExpected(reader, "a record (an absent one has no place here)", save[i]);
                out.push_back(ToData(*elementKind, list.element, save[i], reader));
            }
            return out;
        }
        default:
            Fail(reader, fmt::format("a {} field has no save form", engine::FieldKindName(kind)));
    }
}

}  // namespace

// Used at the start of a record's conversion with no reader or writer at hand, so its error names
// the class instead of a path.
const TypeInfo& RecordType(const TypeRegistry& registry, const std::type_info& type) {
    const TypeInfo* info = registry.Find(std::type_index(type));
    if (!info)
        throw SerializationError(fmt::format("the record class {} is not registered, so it has no save form",
                                             engine::SimpleTypeName(type)));
    return *info;
}

// Does not throw for an unregistered class, because error messages use it to name whatever class a
// pointer turned out to hold.
std::string RegisteredName(const TypeRegistry& registry, const std::type_info& type) {
    const TypeInfo* info = registry.Find(std::type_index(type));
    return info ? info->Name() : engine::SimpleTypeName(type);
}

// Asks the engine for one field at a time, so the scope names the field if it fails. A field may
// be declared in a base class, so the pointer is first moved to the part of the object that
// belongs to the field's owner.
Json WriteRecord(const TypeInfo& type, const void* self, JsonWriter& writer) {
    Json out = Json::object();
    for (const auto& [field, owner] : type.Fields()) {
        auto scope = writer.Member(field->name);
        // The engine counts problems instead of throwing, so the count is compared before and
        // after the call. Comparing with zero would blame this field for problems the same writer
        // met earlier. Warnings count too, since a field written with one may be incomplete.
        int problems = writer.ErrorCount() + writer.WarningCount();
        Json data = field->write(type.UpcastTo(self, *owner), writer);
        if (writer.ErrorCount() + writer.WarningCount() != problems)
            Fail(writer, fmt::format("this field of {} could not be written", type.Name()));
        out[field->name] = ToSave(field->kind, field->valueType, data, writer);
    }
    return out;
}

// The whole record, nested ones included, is checked and converted before self is touched, so JSON
// that does not fit leaves the object as it was.
void ReadRecord(const TypeInfo& type, void* self, const Json& json, JsonReader& reader) {
    Json data = RecordToData(type, json, reader);
    int problems = reader.ErrorCount() + reader.WarningCount();
    engine::ReadFields(type, self, data, reader);
    if (reader.ErrorCount() + reader.WarningCount() != problems)
        Fail(reader, fmt::format("the fields of this {} could not be read", type.Name()));
}

// Teaching a container again replaces its entry. A std::vector<std::shared_ptr<U>> needs two
// entries, the vector leading to the pointer and the pointer to U; TeachFieldType adds both by
// recursion.
void TeachElementType(std::type_index container, bool isList, std::type_index element) {
    Containers().insert_or_assign(container,
                                  Container{isList ? FieldKind::List : FieldKind::Shared, element});
}

// A missing tag is fine, because the type is already known from where the value is declared. JSON
// that is not an object is passed over here, and the callers report the wrong shape themselves.
void CheckOwnTag(const Json& json, const std::string& expected, JsonReader& reader) {
    if (!json.is_object()) return;
    auto tag = json.find("$type");
    if (tag == json.end() || (tag->is_string() && tag->get_ref<const std::string&>() == expected)) return;
    auto scope = reader.Member("$type");
    FailExpected(reader, fmt::format("\"{}\", the kind this value holds", expected), *tag);
}

// Expects a count from 2 to 4 and needs each component exactly by name: {"x":1,"y":2} read as a
// Vector3 fails because "z" was never seen, and a "z" in a Vector2 fails as an unknown member.
void ReadFloats(const Json& json, float* out, int count, JsonReader& reader, const std::string& typeName) {
    std::string expected = count == 2   ? "an object {\"x\", \"y\"}"
                           : count == 3 ? "an object {\"x\", \"y\", \"z\"}"
                                        : "an object {\"x\", \"y\", \"z\", \"w\"}";
    if (!json.is_object()) FailExpected(reader, expected, json);
    CheckOwnTag(json, typeName, reader);
    float read[4] = {0, 0, 0, 0};
    bool seen[4] = {false, false, false, false};
    for (const auto& [name, value] : json.items()) {
        if (name == "$type") continue;
        int index = -1;
        for (int i = 0; i < count; ++i)
            if (name == VectorMembers[i]) index = i;
        auto scope = reader.Member(name);
        if (index < 0) Fail(reader, fmt::format("a {} has no member '{}'", typeName, name));
        read[index] = static_cast<float>(ReadNumber(value, true, reader));
        seen[index] = true;
    }
    for (int i = 0; i < count; ++i)
        if (!seen[i]) FailExpected(reader, expected, json);
    // Copied only after the last check, so a failure halfway leaves the caller's vector unchanged.
    for (int i = 0; i < count; ++i) out[i] = read[i];
}

Json WriteFloats(const float* values, int count, JsonWriter& writer) {
    Json out = Json::object();
    for (int i = 0; i < count; ++i) {
        auto scope = writer.Member(VectorMembers[i]);
        out[VectorMembers[i]] = WriteNumber(engine::FloatToJson(values[i]), writer);
    }
    return out;
}

// Returns a double even when asFloat is set; the caller narrows it. The flag only tightens the
// range: 1e39 is refused for a float and accepted for a double.
double ReadNumber(const Json& json, bool asFloat, JsonReader& reader) {
    if (!json.is_number()) FailExpected(reader, "a number", json);
    double number = json.get<double>();
    // The shortest form of the largest float reads as a double just above it, so the test is whether
    // the number rounds to a finite float.
    if (!std::isfinite(number) || (asFloat && !std::isfinite(static_cast<float>(number))))
        FailExpected(reader, asFloat ? "a number within the range of a float" : "a finite number", json);
    return number;
}

Json WriteNumber(double value, JsonWriter& writer) {
    // JSON has no infinity or NaN; writing one would store text that never reads back.
    if (!std::isfinite(value)) Fail(writer, fmt::format("{} has no JSON form", value));
    return value;
}

}  // namespace detail

}  // namespace Zelk::Serialization
