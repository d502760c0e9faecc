#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"
#include "game/save/SaveJson.h"

namespace Zelk::Save {

// The JSON object serializer behind Serializer: compact JSON in the save form of SaveJson, members in
// declaration order, the top level written as its own type with no tag. Every failure throws.
class JsonObjectSerializerWrapper {
public:
    // obj must be present (a reference kind holding no object throws std::invalid_argument).
    template <class T>
    static std::string ToJson(const T& obj) {
        if constexpr (Serialization::detail::IsSharedValue<T>)
            if (!obj)
                throw std::invalid_argument("JsonObjectSerializerWrapper::ToJson needs an object; got none");
        Serialization::TeachFieldType<T>();
        engine::JsonWriter writer(nullptr, "save data");
        Serialization::Json json;
        try {
            if constexpr (std::is_same_v<T, Serialization::BoxedValue>)
                json = obj.Write(writer);
            else
                json = Serialization::SaveJson<T>::Write(obj, writer);
        } catch (const nlohmann::json::exception& error) {
            throw Serialization::SerializationError(error.what());
        }
        return Finish(json, writer);
    }

    // Malformed JSON, text beyond the limits and JSON that does not fit T all throw. JSON null read as
    // a reference kind is no object.
    template <class T>
    static T FromJson(const std::string& json) {
        Serialization::TeachFieldType<T>();
        Serialization::Json parsed = Parse(json);
        engine::JsonReader reader("save data");
        T value{};
        try {
            Serialization::SaveJson<T>::Read(parsed, value, reader);
        } catch (const nlohmann::json::exception& error) {
            throw Serialization::SerializationError(error.what());
        }
        return value;
    }

    // Throws SerializationError for text beyond MaxTextBytes or nesting deeper than MaxDepth, found
    // without parsing, so a hostile text cannot make anything recurse.
    static void CheckLimits(std::string_view text);

    // The texts of the elements of a top-level JSON array, read from the raw text without building a
    // tree, so one damaged or too deeply nested element leaves the others readable. None when the text
    // is not one array (after white space); an empty array has no elements.
    static std::optional<std::vector<std::string_view>> TopLevelArrayElements(std::string_view text);

private:
    // Checks the limits, then parses.
    static Serialization::Json Parse(const std::string& text);
    // Compact text of a written document.
    static std::string Finish(const Serialization::Json& json, const engine::JsonWriter& writer);
};

}  // namespace Zelk::Save
