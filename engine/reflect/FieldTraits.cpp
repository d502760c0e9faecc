/*
 * Turns JSON into rotations, colours, layers, layer masks and curves and back, and reads and
 * writes registered records on behalf of the header's templates. The readers take several
 * spellings of these values, while the writers give one form each: a number or lists of numbers. A
 * reader assigns its result only once the JSON has been accepted, so a value that fails keeps what
 * it had. For records held by pointer, ReadSharedRecord goes from the "$type" tag to a registry
 * entry, creates the object, fills its fields and returns a pointer to the declared part;
 * WriteRecord puts out the tag it looks for.
 */
#include "engine/reflect/FieldTraits.h"

#include <cmath>

#include "engine/core/Quaternion.h"

namespace engine {

namespace detail {

// Checks the size and every element before the first write, so [1, 2, "x"] leaves the caller's
// floats untouched. The caller must provide room for count floats.
bool ReadFloats(const Json& json, float* out, int count, std::string_view expected, JsonReader& reader) {
    bool fits = json.is_array() && json.size() == static_cast<std::size_t>(count);
    for (std::size_t i = 0; fits && i < json.size(); ++i) fits = json[i].is_number();
    if (!fits) {
        reader.Expected(expected, json);
        return false;
    }
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<float>(json[static_cast<std::size_t>(i)].get<double>());
    return true;
}

Json WriteFloats(const float* values, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) out.push_back(FloatToJson(values[i]));
    return out;
}

// Falls back to the plain C++ type name, because some callers need a name precisely to report that
// the class is not registered.
std::string RecordTypeName(const TypeRegistry& registry, const std::type_info& type) {
    const TypeInfo* info = registry.Find(std::type_index(type));
    return info ? info->Name() : SimpleTypeName(type);
}

// Fills the caller's object in place. Only a wrong shape or a wrong tag makes this return false;
// trouble inside single fields does not change the result.
bool ReadRecordValue(const TypeInfo& type, void* self, const Json& json, JsonReader& reader) {
    if (!json.is_object()) {
        reader.Expected(fmt::format("a {} (an object of its fields)", type.Name()), json);
        return false;
    }
    if (auto tag = json.find("$type"); tag != json.end() && *tag != type.Name()) {
        auto scope = reader.Member("$type");
        reader.Expected(fmt::format("\"{}\" (this field holds a {} itself, not a derived class)", type.Name(),
                                    type.Name()),
                        *tag);
        return false;
    }
    ReadFields(type, self, json, reader, {"$type"});
    return true;
}

// Without a tag the declared class itself is created. A null result tells the shared_ptr reader to
// leave its field as it was.
std::shared_ptr<void> ReadSharedRecord(const TypeInfo& declared, const Json& json, JsonReader& reader) {
    const TypeInfo* actual = &declared;
    if (auto tag = json.find("$type"); tag != json.end()) {
        auto scope = reader.Member("$type");
        // A tag that is not a string ends up like an unknown name: named stays null and both get
        // the same message.
        const TypeInfo* named =
            tag->is_string() ? reader.Registry().Find(tag->get_ref<const std::string&>()) : nullptr;
        if (!named) {
            reader.Expected(fmt::format("the name of a registered class deriving from {}", declared.Name()),
                            *tag);
            return nullptr;
        }
        // Has to hold before anything is created, since the upcast further down needs declared to
        // be a base of the chosen class.
        if (!named->DerivesFrom(declared)) {
            reader.Expected(fmt::format("a class deriving from {}", declared.Name()), *tag);
            return nullptr;
        }
        actual = named;
    }
    // Components are turned away before CreateShared is tried; a null from CreateShared lands in
    // the same error.
    std::shared_ptr<void> created = actual->IsComponent() ? nullptr : actual->CreateShared();
    if (!created) {
        reader.Error(fmt::format(
            "{} cannot be created from data; \"$type\" must name a concrete class deriving from {}",
            actual->Name(), declared.Name()));
        return nullptr;
    }
    ReadFields(*actual, created.get(), json, reader, {"$type"});
    // A base class can sit at a different address than the start of the object. The caller casts
    // the untyped pointer straight to the declared class, so it must already point at that part.
    void* declaredPart = actual->UpcastTo(created.get(), declared);
    if (!declaredPart) return nullptr;
    // Shares ownership of the whole object but points at the part the field's type sees.
    return std::shared_ptr<void>(created, declaredPart);
}

// The two classes are compared by address, so both must come from the same registry. Here self is
// the start of an object of the actual class, not its declared part.
Json WriteRecord(const TypeInfo& declared, const TypeInfo& actual, const void* self, JsonWriter& writer) {
    Json out = Json::object();
    if (&actual != &declared) out["$type"] = actual.Name();
    WriteFields(actual, self, writer, out);
    return out;
}

}  // namespace detail

namespace {
constexpr std::string_view RotationForm = "a rotation: [x, y, z, w] or {\"euler\": [x, y, z]} in degrees";
constexpr std::string_view ColorForm = "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";
// The text spells out 31 while the check below uses LayerCount, so a change to one needs a change
// to the other.
constexpr std::string_view LayerForm = "a layer: a number from 0 to 31 or a layer name";
constexpr std::string_view KeyForm =
    "a key: [time, value], [time, value, inTangent, outTangent] or an object";
// Below this length a quaternion has no direction to normalise to.
constexpr float MinimumRotationLength = 1e-6f;
// Within this of 1 a quaternion is left exactly as written, so files round trip bit for bit.
constexpr float UnitTolerance = 1e-5f;

bool ReadLayerNumberOrName(const Json& json, int& layer, JsonReader& reader) {
    if (json.is_number_integer()) {
        // An unsigned number too large for long long turns negative here and fails the lower
        // bound: 18446744073709551615 becomes -1.
        long long number = json.get<long long>();
        if (number >= 0 && number < LayerCount) {
            layer = static_cast<int>(number);
            return true;
        }
    } else if (json.is_string()) {
        int index = LayerNames::IndexOf(json.get_ref<const std::string&>());
        if (index >= 0) {
            layer = index;
            return true;
        }
    }
    reader.Expected(LayerForm, json);
    return false;
}

// The list [0.5, 2] gives time 0.5, value 2 and both tangents 0. The object form starts from a
// default Keyframe instead, so tangents it leaves out keep that type's own defaults.
bool ReadKey(const Json& json, Keyframe& key, JsonReader& reader) {
    if (json.is_array()) {
        float values[4] = {0, 0, 0, 0};
        bool fits = (json.size() == 2 || json.size() == 4);
        for (std::size_t i = 0; fits && i < json.size(); ++i) fits = json[i].is_number();
        if (!fits) {
            reader.Expected(KeyForm, json);
            return false;
        }
        for (std::size_t i = 0; i < json.size(); ++i) values[i] = static_cast<float>(json[i].get<double>());
        key = {values[0], values[1], values[2], values[3]};
        return true;
    }
    if (!json.is_object() || !json.contains("time") || !json.contains("value")) {
        reader.Expected(KeyForm, json);
        return false;
    }
    Keyframe read;
    bool fits = true;
    // The loop carries on after a bad member, so one pass reports them all. An unknown name only
    // warns and does not spoil the key.
    for (const auto& [name, value] : json.items()) {
        float* target = name == "time"         ? &read.time
                        : name == "value"      ? &read.value
                        : name == "inTangent"  ? &read.inTangent
                        : name == "outTangent" ? &read.outTangent
                                               : nullptr;
        auto scope = reader.Member(name);
        if (!target) {
            reader.Warning(fmt::format("a key has no member '{}'; it is ignored", name));
        } else if (!value.is_number()) {
            reader.Expected("a number", value);
            fits = false;
        } else {
            *target = static_cast<float>(value.get<double>());
        }
    }
    if (fits) key = read;
    return fits;
}
}  // namespace

bool FieldTraits<glm::quat>::Read(const Json& json, glm::quat& value, JsonReader& reader) {
    if (json.is_object()) {
        auto euler = json.find("euler");
        // "euler" must stand alone: an object with a second member is refused as a whole rather
        // than read in part.
        if (json.size() != 1 || euler == json.end()) {
            reader.Expected(RotationForm, json);
            return false;
        }
        auto scope = reader.Member("euler");
        glm::vec3 degrees;
        if (!detail::ReadFloats(*euler, &degrees.x, 3, "a list of 3 angles in degrees [x, y, z]", reader))
            return false;
        value = FromEuler(degrees);
        return true;
    }
    float q[4];
    if (!detail::ReadFloats(json, q, 4, RotationForm, reader)) return false;
    glm::quat rotation;
    // Set by name because the list runs x, y, z, w, while glm's four-number constructor takes w
    // first by default.
    rotation.x = q[0];
    rotation.y = q[1];
    rotation.z = q[2];
    rotation.w = q[3];
    float length = std::sqrt(glm::dot(rotation, rotation));
    // Squaring can overflow: a component of 1e30 gives 1e60, beyond a float, so the length is
    // infinite and the division below would flatten the rotation to zeros. The finite test also
    // stops NaN, which the less-than test would let through.
    if (!std::isfinite(length) || length < MinimumRotationLength) {
        reader.Expected("a rotation [x, y, z, w] of non-zero length", json);
        return false;
    }
    // [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1]. A length of 1.00001 or less above 1 is
    // within rounding of a unit rotation and is not divided, since dividing would alter the last
    // digits on each load.
    if (std::fabs(length - 1.0f) > UnitTolerance) rotation = rotation / length;
    value = rotation;
    return true;
}

Json FieldTraits<glm::quat>::Write(const glm::quat& value, JsonWriter&) {
    float q[4] = {value.x, value.y, value.z, value.w};
    return detail::WriteFloats(q, 4);
}

bool FieldTraits<Color>::Read(const Json& json, Color& value, JsonReader& reader) {
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        auto parsed = text.starts_with('#') ? Color::FromHex(text) : std::nullopt;
        if (!parsed) {
            reader.Expected(ColorForm, json);
            return false;
        }
        value = *parsed;
        return true;
    }
    // Alpha starts at 1, so [1, 0, 0] reads as opaque and is written back as [1, 0, 0, 1].
    float channels[4] = {0, 0, 0, 1};
    bool fits = json.is_array() && (json.size() == 3 || json.size() == 4);
    for (std::size_t i = 0; fits && i < json.size(); ++i) fits = json[i].is_number();
    if (!fits) {
        reader.Expected(ColorForm, json);
        return false;
    }
    for (std::size_t i = 0; i < json.size(); ++i) channels[i] = static_cast<float>(json[i].get<double>());
    value = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

Json FieldTraits<Color>::Write(const Color& value, JsonWriter&) {
    float channels[4] = {value.r, value.g, value.b, value.a};
    return detail::WriteFloats(channels, 4);
}

bool FieldTraits<LayerIndex>::Read(const Json& json, LayerIndex& value, JsonReader& reader) {
    int layer = 0;
    if (!ReadLayerNumberOrName(json, layer, reader)) return false;
    value = LayerIndex(layer);
    return true;
}

// Numbers, not names: a saved layer must not change meaning when a layer is renamed.
Json FieldTraits<LayerIndex>::Write(const LayerIndex& value, JsonWriter&) {
    return value.value;
}

bool FieldTraits<LayerMask>::Read(const Json& json, LayerMask& value, JsonReader& reader) {
    if (json.is_number_integer()) {
        long long bits = json.get<long long>();
        // 4294967295 still fits 32 bits. A number outside the range is not reported here; it falls
        // through to the list test, which refuses it.
        if (bits >= 0 && bits <= static_cast<long long>(0xFFFFFFFFu)) {
            value = LayerMask{static_cast<std::uint32_t>(bits)};
            return true;
        }
    }
    if (!json.is_array()) {
        reader.Expected("a layer mask: a number (one bit per layer) or a list of layer names", json);
        return false;
    }
    // Names and numbers may be mixed, as each entry goes through ReadLayerNumberOrName. One bad
    // entry leaves the whole field as it was, yet the loop runs on so that each bad entry is
    // reported.
    LayerMask mask;
    bool fits = true;
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto scope = reader.Index(i);
        int layer = 0;
        if (ReadLayerNumberOrName(json[i], layer, reader))
            mask.Add(layer);
        else
            fits = false;
    }
    if (fits) value = mask;
    return fits;
}

Json FieldTraits<LayerMask>::Write(const LayerMask& value, JsonWriter&) {
    return value.bits;
}

// Unlike a mask, a curve survives bad entries: a key that does not read is reported and left out,
// so three keys with a bad second one give a curve of two, and the result is still true.
bool FieldTraits<Curve>::Read(const Json& json, Curve& value, JsonReader& reader) {
    if (!json.is_array()) {
        reader.Expected("a curve: a list of keys [time, value, inTangent, outTangent]", json);
        return false;
    }
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto scope = reader.Index(i);
        Keyframe key;
        if (ReadKey(json[i], key, reader)) keys.push_back(key);
    }
    value = Curve(std::move(keys));
    return true;
}

// Each key goes out with all four numbers, so keys read from the short or the object form come
// back in the long one.
Json FieldTraits<Curve>::Write(const Curve& value, JsonWriter&) {
    Json out = Json::array();
    for (const Keyframe& key : value.Keys()) {
        float values[4] = {key.time, key.value, key.inTangent, key.outTangent};
        out.push_back(detail::WriteFloats(values, 4));
    }
    return out;
}

}  // namespace engine
