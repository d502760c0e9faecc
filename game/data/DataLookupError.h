#pragma once

#include <stdexcept>
#include <string>

namespace Zelk::Data {

// Designer data that a caller asked for is not there: no asset of the class or variant, a type missing
// from an accessor's cache, a level without a row, or no data store at all.
class DataLookupError : public std::runtime_error {
public:
    explicit DataLookupError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Zelk::Data
