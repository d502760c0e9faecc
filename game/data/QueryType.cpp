/*
 * Converts between QueryType values and their names through one shared table.
 */
#include "game/data/QueryType.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Zelk::Data {

std::string_view ToString(QueryType value) {
    return engine::NameIn(QueryTypeNames, value, "");
}

QueryType ParseQueryType(std::string_view text) {
    if (auto value = engine::ValueIn(QueryTypeNames, text)) return *value;
    // The message lists the accepted names, so a misspelt query can be corrected from it.
    throw std::invalid_argument(
        fmt::format("'{}' is not a QueryType ({})", text, engine::NamesInWords(QueryTypeNames)));
}

}  // namespace Zelk::Data
