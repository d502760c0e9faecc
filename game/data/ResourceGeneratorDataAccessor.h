#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/data/DataAssetResourceGenerator.h"
#include "game/data/GameEnums.h"

namespace Data {

// Generator looks, health, harvest tools and yields by kind, cached from the generator asset on the
// first valid scene or at first use.
class ResourceGeneratorDataAccessor {
public:
    // Each kind's row, shared with its asset.
    using Cache = std::map<ResourceGeneratorType, std::shared_ptr<const DataResourceGenerator>>;

    static void Initialize();
    static void OnLoadedFirstValidScene();
    static void InitializeData();

    static bool HasInitializedData();
    // Empties the cache and forgets the scheduled fill.
    static void Reset();
    static std::shared_ptr<DataAssetResourceGenerator> DataAsset();
    static const Cache& CachedDataLookup();

    // Each throws Zelk::Data::DataLookupError for a kind without a row.
    static std::shared_ptr<engine::Template> GetVisual(ResourceGeneratorType type);
    // The row's own list, in its order: every generator of a kind shares it.
    static const std::vector<Resource::ResourceYield>& GetItemYields(ResourceGeneratorType type);
    static int GetHealth(ResourceGeneratorType type);
    static ToolType GetHarvestTool(ResourceGeneratorType type);

private:
    static const DataResourceGenerator& Row(ResourceGeneratorType type);
};

}  // namespace Data
