#include "game/data/ResourceGeneratorDataAccessor.h"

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
    ResourceGeneratorDataAccessor::Cache cache;
    std::shared_ptr<DataAssetResourceGenerator> asset;
};

State& GetState() {
    static State state;
    return state;
}

// A kind listed twice is reported with its place in the file; the first row stays, so every kind
// keeps one answer and the rest of the table still loads.
void FillGenerators() {
    State& state = GetState();
    auto asset = DataAccessor::GetData<DataAssetResourceGenerator>();
    state.asset = asset;
    const auto& rows = asset->Data();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ResourceGeneratorType type = rows[i].resourceGeneratorType;
        if (state.cache.count(type)) {
            engine::Log::Error(
                "{}: data[{}].resourceGeneratorType: {} is listed twice; the first row is kept",
                Zelk::Data::DataFileName(*asset), i, ToString(type));
            continue;
        }
        state.cache[type] = std::shared_ptr<const DataResourceGenerator>(asset, &rows[i]);
    }
}

CachedDataFill& Fill() {
    static CachedDataFill fill("Data::ResourceGeneratorDataAccessor", &FillGenerators,
                               [] { GetState() = State(); });
    return fill;
}

}  // namespace

void ResourceGeneratorDataAccessor::Reset() {
    Fill().Reset();
}

void ResourceGeneratorDataAccessor::Initialize() {
    Fill().Schedule();
    Zelk::SceneLoader::LoadedFirstValidSceneAction.Add(
        &ResourceGeneratorDataAccessor::OnLoadedFirstValidScene);
}

void ResourceGeneratorDataAccessor::OnLoadedFirstValidScene() {
    InitializeData();
}

void ResourceGeneratorDataAccessor::InitializeData() {
    Fill().Schedule();
}

bool ResourceGeneratorDataAccessor::HasInitializedData() {
    return Fill().HasInitializedData();
}

std::shared_ptr<DataAssetResourceGenerator> ResourceGeneratorDataAccessor::DataAsset() {
    Fill().Ensure();
    return GetState().asset;
}

const ResourceGeneratorDataAccessor::Cache& ResourceGeneratorDataAccessor::CachedDataLookup() {
    Fill().Ensure();
    return GetState().cache;
}

const DataResourceGenerator& ResourceGeneratorDataAccessor::Row(ResourceGeneratorType type) {
    Fill().Ensure();
    const Cache& cache = GetState().cache;
    auto row = cache.find(type);
    if (row == cache.end())
        throw DataLookupError(
            fmt::format("No generator data is cached for the generator type {}", ToString(type)));
    return *row->second;
}

std::shared_ptr<engine::Template> ResourceGeneratorDataAccessor::GetVisual(ResourceGeneratorType type) {
    return Row(type).resourceGeneratorVisual;
}

const std::vector<Resource::ResourceYield>& ResourceGeneratorDataAccessor::GetItemYields(
    ResourceGeneratorType type) {
    return Row(type).itemYields;
}

int ResourceGeneratorDataAccessor::GetHealth(ResourceGeneratorType type) {
    return Row(type).health;
}

ToolType ResourceGeneratorDataAccessor::GetHarvestTool(ResourceGeneratorType type) {
    return Row(type).harvestTool;
}

}  // namespace Data
