#pragma once

#include <memory>
#include <vector>

#include "engine/data/Template.h"
#include "game/data/DataAsset.h"
#include "game/data/GameEnums.h"
#include "game/data/ResourceYield.h"

namespace Data {

// One generator kind: its look, the tool that harvests it, what it bursts into and how many strikes
// it takes.
struct DataResourceGenerator {
    ResourceGeneratorType resourceGeneratorType = ResourceGeneratorType::Undefined;
    // A template whose root carries the kind's ResourceGeneratorVisual and at least one renderer.
    std::shared_ptr<engine::Template> resourceGeneratorVisual;
    ToolType harvestTool = ToolType::Undefined;
    std::vector<Resource::ResourceYield> itemYields;
    int health = 0;  // strikes; each swing takes 1
};

// One row per generator kind.
class DataAssetResourceGenerator : public Zelk::Data::DataAsset<DataResourceGenerator> {};

}  // namespace Data
