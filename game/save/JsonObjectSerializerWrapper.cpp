#include "game/save/JsonObjectSerializerWrapper.h"

#include <fmt/format.h>

namespace Zelk::Save {

using Serialization::Json;
using Serialization::SerializationError;

namespace {

// The deepest nesting of arrays and objects, counted without parsing so a hostile text cannot make
// anything recurse.
bool NestsDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

Json JsonObjectSerializerWrapper::Parse(const std::string& text) {
    if (text.size() > Serialization::MaxTextBytes)
        throw SerializationError(fmt::format("the text is {} bytes, beyond the {} a save value may hold",
                                             text.size(), Serialization::MaxTextBytes));
    if (NestsDeeperThan(text, Serialization::MaxDepth))
        throw SerializationError(fmt::format("the text nests deeper than the {} levels a save value may hold",
                                             Serialization::MaxDepth));
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw SerializationError(fmt::format("the text is not JSON: {}", error.what()));
    }
}

std::string JsonObjectSerializerWrapper::Finish(const Json& json, const engine::JsonWriter& writer) {
    if (writer.ErrorCount() > 0 || writer.WarningCount() > 0)
        throw SerializationError("the value could not be written without errors (see the log)");
    std::string text;
    try {
        text = json.dump();
    } catch (const nlohmann::json::exception& error) {
        // Text that is not UTF-8 has no JSON form.
        throw SerializationError(error.what());
    }
    if (text.size() > Serialization::MaxTextBytes)
        throw SerializationError(
            fmt::format("the value's text is {} bytes, beyond the {} a save value may hold", text.size(),
                        Serialization::MaxTextBytes));
    return text;
}

}  // namespace Zelk::Save
