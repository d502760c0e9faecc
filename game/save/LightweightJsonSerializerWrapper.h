#pragma once

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"
#include "game/save/JsonObjectSerializerWrapper.h"

namespace Save {

// An alternative to Serializer that Serializer does not use: plain text for primitives and text, and
// the engine's data-file JSON (the designer files' forms) for anything else.
class LightweightJsonSerializerWrapper {
public:
    template <class T>
    static std::string ToJson(const T& obj) {
        if constexpr (std::is_same_v<T, bool>) {
            return obj ? "true" : "false";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, obj);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return fmt::format("{}", obj);  // shortest form that reads back, for floats too
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(obj));
        } else {
            engine::JsonWriter writer(nullptr, "lightweight JSON");
            engine::Json json = engine::WriteValue(obj, writer);
            if (writer.ErrorCount() > 0) throw std::runtime_error("The value could not be written as JSON");
            return json.dump();
        }
    }

    // bool, 32-bit int, float and double parse the text (unparsable text gives false or 0); text is
    // returned as it is; other primitives throw; anything else reads the engine's data-file JSON.
    template <class T>
    static T FromJson(const std::string& json) {
        if constexpr (std::is_same_v<T, bool>) {
            std::string_view text = Trim(json);
            return EqualsIgnoringCase(text, "true");
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> ||
                             std::is_same_v<T, double>) {
            std::string_view text = Trim(json);
            if (!text.empty() && text.front() == '+') text.remove_prefix(1);
            T value{};
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size()) return T{};
            return value;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return json;
        } else if constexpr (std::is_arithmetic_v<T>) {
            throw std::runtime_error("Serializer doesn't handle primitive type: " +
                                     engine::SimpleTypeName(typeid(T)));
        } else {
            // The same limits as the object serializer's, before anything is built from the text.
            Zelk::Save::JsonObjectSerializerWrapper::CheckLimits(json);
            engine::Json parsed = engine::Json::parse(json, nullptr, false);
            if (parsed.is_discarded()) throw std::runtime_error("The text is not JSON");
            engine::JsonReader reader("lightweight JSON");
            T value{};
            if (!engine::ReadValue(parsed, value, reader) || reader.ErrorCount() > 0)
                throw std::runtime_error("The JSON does not fit the requested type");
            return value;
        }
    }

private:
    static std::string_view Trim(std::string_view text) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
        return text;
    }
    static bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    }
};

}  // namespace Save
