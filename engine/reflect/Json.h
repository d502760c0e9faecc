#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// Data files and save data. Member order is kept, so written objects list their fields in declaration
// order and warnings about a file come in the order its members appear.
using Json = nlohmann::ordered_json;

// A short quote of a value for messages: strings in quotes, long arrays and objects cut off.
std::string QuoteJson(const Json& value);

// The double whose shortest decimal form reads back as this float, so 0.1f is written as 0.1 rather
// than 0.10000000149011612 and still reads back exactly.
double FloatToJson(float value);

}  // namespace engine
