#pragma once

#include <array>
#include <string_view>

#include "engine/reflect/EnumNames.h"

namespace Zelk::Data {

// What one request of the designer's spreadsheet download asks the web service for.
enum class QueryType {
    getObjectsByField = 0,
    getCellValue = 1,
    getTable = 2,
    getAllTables = 3,
};

// The names the designer's sheets and the registry spell each value with.
inline constexpr auto QueryTypeNames = std::to_array<engine::EnumName<QueryType>>({
    {"getObjectsByField", QueryType::getObjectsByField},
    {"getCellValue", QueryType::getCellValue},
    {"getTable", QueryType::getTable},
    {"getAllTables", QueryType::getAllTables},
});

// Empty for a number with no name.
std::string_view ToString(QueryType value);
// The value named exactly by text; any other text throws std::invalid_argument.
QueryType ParseQueryType(std::string_view text);

}  // namespace Zelk::Data
