#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/data/DataAssetResourceItems.h"
#include "game/data/GameEnums.h"

namespace Data {

// Item pictures and models by type and level, cached from the item assets on the first valid scene or
// at first use. Undefined is never cached.
class ResourceItemDataAccessor {
public:
    // Each type's rows, shared with its asset.
    using Cache = std::map<ResourceItemType, std::shared_ptr<const std::vector<DataResourceItem>>>;

    // Load-time initializer: fills at once when the lookup exists, and on the first valid scene.
    static void Initialize();
    static void OnLoadedFirstValidScene();
    static void InitializeData();

    static bool HasInitializedData();
    // Empties the cache and forgets the scheduled fill.
    static void Reset();
    // The last item asset read by the fill.
    static std::shared_ptr<DataAssetResourceItems> DataAsset();
    static const Cache& CachedDataLookup();

    // Both throw Zelk::Data::DataLookupError for a type without data or a level without a row.
    static std::shared_ptr<engine::Template> GetRendererObject(ResourceItemType type, int level);
    static std::shared_ptr<engine::Sprite> GetSprite(ResourceItemType type, int level);

private:
    static const DataResourceItem& Row(ResourceItemType type, int level);
};

}  // namespace Data
