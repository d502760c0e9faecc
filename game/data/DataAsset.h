#pragma once

#include <vector>

#include "game/data/BaseDataAsset.h"

namespace Zelk::Data {

// A data asset holding an array of rows. A derived class registers `data` with its own row class.
template <class T>
class DataAsset : public BaseDataAsset {
public:
    using Row = T;

    const std::vector<T>& Data() const { return data; }

protected:
    friend void ::RegisterDataTypes(engine::TypeRegistry& registry);

    std::vector<T> data;
};

}  // namespace Zelk::Data
