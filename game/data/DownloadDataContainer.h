#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/data/QueryType.h"

namespace Zelk::Data {

// One request of the designer's spreadsheet download and the web service's answer, all as text.
class DownloadDataContainer : public engine::Component {
public:
    std::string query;  // the exact name of a QueryType value
    std::string result;
    std::string msg;
    std::string payload;
    std::string objType;
    std::string column;
    std::string row;
    std::string searchField;
    std::string searchValue;
    std::string value;

    // query as a QueryType; any other text throws std::invalid_argument.
    ::Zelk::Data::QueryType QueryType() const { return ParseQueryType(query); }
};

}  // namespace Zelk::Data
