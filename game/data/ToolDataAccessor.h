#pragma once

#include <map>
#include <memory>

#include "game/data/DataAssetTool.h"
#include "game/data/GameEnums.h"

namespace Data {

// Tool pictures and actions by tool type, cached from the tool asset on the first valid scene or at
// first use.
class ToolDataAccessor {
public:
    // Each tool's row, shared with its asset.
    using Cache = std::map<ToolType, std::shared_ptr<const DataTool>>;

    static void Initialize();
    static void OnLoadedFirstValidScene();
    static void InitializeData();

    static bool HasInitializedData();
    // Empties the cache and forgets the scheduled fill.
    static void Reset();
    static std::shared_ptr<DataAssetTool> DataAsset();
    static const Cache& CachedDataLookup();

    // Both throw Zelk::Data::DataLookupError for a tool without a row.
    static std::shared_ptr<engine::Sprite> GetSprite(ToolType type);
    static PlayerActionType GetPlayerActionType(ToolType type);

private:
    static const DataTool& Row(ToolType type);
};

}  // namespace Data
