#include "game/data/QueryType.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace Zelk::Data {

namespace {
constexpr std::array<QueryType, 4> AllQueryTypes = {QueryType::getObjectsByField, QueryType::getCellValue,
                                                    QueryType::getTable, QueryType::getAllTables};
}

std::string_view ToString(QueryType value) {
    switch (value) {
        case QueryType::getObjectsByField:
            return "getObjectsByField";
        case QueryType::getCellValue:
            return "getCellValue";
        case QueryType::getTable:
            return "getTable";
        case QueryType::getAllTables:
            return "getAllTables";
    }
    return "";
}

QueryType ParseQueryType(std::string_view text) {
    for (QueryType value : AllQueryTypes)
        if (ToString(value) == text) return value;
    throw std::invalid_argument(fmt::format(
        "'{}' is not a QueryType (getObjectsByField, getCellValue, getTable or getAllTables)", text));
}

}  // namespace Zelk::Data
