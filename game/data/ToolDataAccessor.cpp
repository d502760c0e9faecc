/*
 * Serves each tool's sprite and player action from a map filled out of the DataAssetTool asset.
 * Initialize, the scene callback and InitializeData all schedule the same fill, and the lookups
 * call Ensure before they read, so a caller need not wait for the scene. The map and its asset sit
 * in one shared State, which Reset replaces as a whole.
 */
#include "game/data/ToolDataAccessor.h"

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
    ToolDataAccessor::Cache cache;
    std::shared_ptr<DataAssetTool> asset;
};

State& GetState() {
    static State state;
    return state;
}

// A tool listed twice is reported with its place in the file; the first row stays.
void FillTools() {
    State& state = GetState();
    auto asset = DataAccessor::GetData<DataAssetTool>();
    state.asset = asset;
    const auto& rows = asset->Data();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ToolType type = rows[i].toolType;
        if (state.cache.count(type)) {
            engine::Log::Error("{}: data[{}].toolType: {} is listed twice; the first row is kept",
                               Zelk::Data::DataFileName(*asset), i, ToString(type));
            continue;
        }
        // The pointer aims at one row but shares ownership of the whole asset, so nothing is
        // copied. The asset's rows must not be added to or removed afterwards, or these pointers
        // would dangle.
        state.cache[type] = std::shared_ptr<const DataTool>(asset, &rows[i]);
    }
}

// Built on the first call, so initializers that run at load time can use it whatever their order.
CachedDataFill& Fill() {
    static CachedDataFill fill("Data::ToolDataAccessor", &FillTools, [] { GetState() = State(); });
    return fill;
}

}  // namespace

void ToolDataAccessor::Reset() {
    Fill().Reset();
}

void ToolDataAccessor::Initialize() {
    Fill().Schedule();
    Zelk::SceneLoader::LoadedFirstValidSceneAction.Add(&ToolDataAccessor::OnLoadedFirstValidScene);
}

void ToolDataAccessor::OnLoadedFirstValidScene() {
    InitializeData();
}

void ToolDataAccessor::InitializeData() {
    Fill().Schedule();
}

bool ToolDataAccessor::HasInitializedData() {
    return Fill().HasInitializedData();
}

std::shared_ptr<DataAssetTool> ToolDataAccessor::DataAsset() {
    Fill().Ensure();
    return GetState().asset;
}

const ToolDataAccessor::Cache& ToolDataAccessor::CachedDataLookup() {
    Fill().Ensure();
    return GetState().cache;
}

// The reference points into the asset, so don't keep it across a Reset, which drops the cache's
// share of that asset.
const DataTool& ToolDataAccessor::Row(ToolType type) {
    Fill().Ensure();
    const Cache& cache = GetState().cache;
    auto row = cache.find(type);
    if (row == cache.end())
        throw DataLookupError(fmt::format("No tool data is cached for the tool type {}", ToString(type)));
    return *row->second;
}

std::shared_ptr<engine::Sprite> ToolDataAccessor::GetSprite(ToolType type) {
    return Row(type).sprite;
}

PlayerActionType ToolDataAccessor::GetPlayerActionType(ToolType type) {
    return Row(type).playerActionType;
}

}  // namespace Data
