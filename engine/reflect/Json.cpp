/*
 * Renders JSON values as short log text and converts floats to doubles that print with few digits.
 */
#include "engine/reflect/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
constexpr std::size_t QuoteLimit = 60;  // characters; enough to recognise a value in a log line
}

std::string QuoteJson(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > QuoteLimit) text = text.substr(0, QuoteLimit - 3) + "...";
    return text;
}

double FloatToJson(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[32];
    // to_chars writes no terminator, so one is added for strtod; the buffer leaves room for it.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

}  // namespace engine
