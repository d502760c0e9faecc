#pragma once

#include <string_view>

namespace Zelk::Data {

// What one request of the designer's spreadsheet download asks the web service for.
enum class QueryType {
    getObjectsByField = 0,
    getCellValue = 1,
    getTable = 2,
    getAllTables = 3,
};

std::string_view ToString(QueryType value);
// The value named exactly by text; any other text throws std::invalid_argument.
QueryType ParseQueryType(std::string_view text);

}  // namespace Zelk::Data
