#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/DataObject.h"
#include "game/data/BaseDataAsset.h"
#include "game/data/DataTypes.h"

namespace Zelk::Data {

// The list of every data asset, each named in the file by its resources path. Exactly one exists, at
// "Zelk/DataStore".
class DataStore : public engine::DataObject {
public:
    // In the file's order; an entry whose asset could not be loaded is empty.
    const std::vector<std::shared_ptr<BaseDataAsset>>& DataAssets() const { return dataAssets; }

private:
    friend void ::RegisterDataTypes(engine::TypeRegistry& registry);

    std::vector<std::shared_ptr<BaseDataAsset>> dataAssets;
};

}  // namespace Zelk::Data
