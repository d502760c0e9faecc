/*
 * Caches the rows of each item type whose asset loads and answers lookups by type and level.
 * Initialize and the first valid scene schedule the fill, and each data lookup calls Ensure before
 * it reads the cache. All the static methods work on one shared State, which Reset clears through
 * the same CachedDataFill.
 */
#include "game/data/ResourceItemDataAccessor.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/data/CachedDataFill.h"
#include "game/data/DataAccessor.h"
#include "game/scene/SceneLoader.h"

namespace Data {

namespace {

using Zelk::Data::DataAccessor;
using Zelk::Data::DataLookupError;

struct State {
    ResourceItemDataAccessor::Cache cache;
    // The asset cached last, in enumeration order: PurpleBerry's when all load, null when none do.
    std::shared_ptr<DataAssetResourceItems> lastAsset;
};

State& GetState() {
    static State state;
    return state;
}

// Every item type but Undefined needs an asset. One that lacks it is reported and left out, and the
// types after it are still cached, so the game goes on with the items whose data loaded.
void FillItems() {
    State& state = GetState();
    for (ResourceItemType type : AllResourceItemTypes) {
        if (type == ResourceItemType::Undefined) continue;
        std::shared_ptr<DataAssetResourceItems> asset;
        // Only a DataLookupError skips the type; any other exception leaves the loop.
        try {
            asset = DataAccessor::GetData<DataAssetResourceItems>(std::string(ToString(type)));
        } catch (const DataLookupError& error) {
            engine::Log::Error("{}", error.what());
            continue;
        }
        state.lastAsset = asset;
        // The aliasing constructor points at the row vector but shares ownership of the asset, so
        // the rows stay alive with the cache entry and nothing is copied.
        state.cache[type] = std::shared_ptr<const std::vector<DataResourceItem>>(asset, &asset->Data());
    }
}

CachedDataFill& Fill() {
    // Assigning a fresh State drops the cache and lastAsset together.
    static CachedDataFill fill("Data::ResourceItemDataAccessor", &FillItems, [] { GetState() = State(); });
    return fill;
}

}  // namespace

void ResourceItemDataAccessor::Reset() {
    Fill().Reset();
}

void ResourceItemDataAccessor::Initialize() {
    Fill().Schedule();
    Zelk::SceneLoader::LoadedFirstValidSceneAction.Add(&ResourceItemDataAccessor::OnLoadedFirstValidScene);
}

void ResourceItemDataAccessor::OnLoadedFirstValidScene() {
    InitializeData();
}

void ResourceItemDataAccessor::InitializeData() {
    Fill().Schedule();
}

bool ResourceItemDataAccessor::HasInitializedData() {
    return Fill().HasInitializedData();
}

std::shared_ptr<DataAssetResourceItems> ResourceItemDataAccessor::DataAsset() {
    Fill().Ensure();
    return GetState().lastAsset;
}

const ResourceItemDataAccessor::Cache& ResourceItemDataAccessor::CachedDataLookup() {
    Fill().Ensure();
    return GetState().cache;
}

const DataResourceItem& ResourceItemDataAccessor::Row(ResourceItemType type, int level) {
    Fill().Ensure();
    const Cache& cache = GetState().cache;
    auto rows = cache.find(type);
    if (rows == cache.end())
        throw DataLookupError(fmt::format("No item data is cached for the item type {}", ToString(type)));
    // With three rows, level 2 passes and 3 throws; an asset without rows refuses every level.
    if (level < 0 || level >= static_cast<int>(rows->second->size()))
        throw DataLookupError(fmt::format("{} has no level {}: its data has levels 0 to {}", ToString(type),
                                          level, static_cast<int>(rows->second->size()) - 1));
    // A reference into the cached asset: don't keep it across a Reset, which may release the rows.
    return (*rows->second)[static_cast<std::size_t>(level)];
}

std::shared_ptr<engine::Template> ResourceItemDataAccessor::GetRendererObject(ResourceItemType type,
                                                                              int level) {
    // Returned as a shared pointer of its own, so the template outlives a Reset.
    return Row(type, level).RendererObject;
}

std::shared_ptr<engine::Sprite> ResourceItemDataAccessor::GetSprite(ResourceItemType type, int level) {
    return Row(type, level).ItemSprite;
}

}  // namespace Data
