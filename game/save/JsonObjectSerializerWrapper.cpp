#include "game/save/JsonObjectSerializerWrapper.h"

#include <fmt/format.h>

namespace Zelk::Save {

using Serialization::Json;
using Serialization::SerializationError;

namespace {

// Follows a JSON text a character at a time and tells which characters stand outside every string,
// where a bracket, a brace or a comma is structure.
class StructureScanner {
public:
    bool Outside(char c) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            return false;
        }
        if (c == '"') {
            inString = true;
            return false;
        }
        return true;
    }

private:
    bool inString = false;
    bool escaped = false;
};

// The deepest nesting of arrays and objects, counted without parsing so a hostile text cannot make
// anything recurse.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    StructureScanner scanner;
    for (char c : text) {
        if (!scanner.Outside(c)) continue;
        if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view TrimJsonSpace(std::string_view text) {
    while (!text.empty() && IsJsonSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsJsonSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void JsonObjectSerializerWrapper::CheckLimits(std::string_view text) {
    if (text.size() > Serialization::MaxTextBytes)
        throw SerializationError(fmt::format("the text is {} bytes, beyond the {} a save value may hold",
                                             text.size(), Serialization::MaxTextBytes));
    if (NestsDeeperThan(text, Serialization::MaxDepth))
        throw SerializationError(fmt::format("the text nests deeper than the {} levels a save value may hold",
                                             Serialization::MaxDepth));
}

std::optional<std::vector<std::string_view>> JsonObjectSerializerWrapper::TopLevelArrayElements(
    std::string_view text) {
    text = TrimJsonSpace(text);
    if (text.size() < 2 || text.front() != '[') return std::nullopt;
    std::vector<std::string_view> elements;
    // Depth counts the brackets and braces open inside the top-level array.
    std::size_t depth = 0;
    StructureScanner scanner;
    std::size_t start = 1;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (!scanner.Outside(c)) continue;
        if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (depth == 0 && (c == ',' || c == ']')) {
            std::string_view element = TrimJsonSpace(text.substr(start, i - start));
            if (c == ',' || !element.empty() || !elements.empty()) elements.push_back(element);
            start = i + 1;
            if (c == ']') {
                // Only white space may follow the array's end.
                if (!TrimJsonSpace(text.substr(i + 1)).empty()) return std::nullopt;
                return elements;
            }
        }
    }
    return std::nullopt;  // the array never ends
}

Json JsonObjectSerializerWrapper::Parse(const std::string& text) {
    CheckLimits(text);
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw SerializationError(fmt::format("the text is not JSON: {}", error.what()));
    }
}

std::string JsonObjectSerializerWrapper::Finish(const Json& json, const engine::JsonWriter& writer) {
    // The writer counts problems instead of throwing, so the counts are read here; a single
    // warning is enough to refuse the text.
    if (writer.ErrorCount() > 0 || writer.WarningCount() > 0)
        throw SerializationError("the value could not be written without errors (see the log)");
    std::string text;
    try {
        text = json.dump();
    } catch (const nlohmann::json::exception& error) {
        // Text that is not UTF-8 has no JSON form.
        throw SerializationError(error.what());
    }
    // The same limit as in Parse, so text too large to be read back is not handed out.
    if (text.size() > Serialization::MaxTextBytes)
        throw SerializationError(
            fmt::format("the value's text is {} bytes, beyond the {} a save value may hold", text.size(),
                        Serialization::MaxTextBytes));
    return text;
}

}  // namespace Zelk::Save
