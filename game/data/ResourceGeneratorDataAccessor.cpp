#include "game/data/ResourceGeneratorDataAccessor.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "game/data/CachedDataFill.h"
#include "game/data/DataAccessor.h"
#include "game/data/DataAssetResourceItems.h"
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
    // Built on the first call, so it does not depend on the order in which other files' statics
    // are initialized.
    static State state;
    return state;
}

// A burst makes every item at once, and each is a physics body on the island and an item for the board
// of 63 slots; more than this would stall the frame that depletes the generator.
constexpr int MaxItemsPerBurst = 20;

// The highest level the type's item data has, or -1 when it has no data (reported where it is looked up).
int MaxItemLevel(ResourceItemType type) {
    try {
        return DataAccessor::GetData<DataAssetResourceItems>(std::string(ToString(type)))->MaxLevel();
    } catch (const std::exception&) {
        return -1;
    }
}

// The row as the game uses it: designer values out of range are clamped, each with its place in the
// file, so a bad row can neither hang a burst nor make a generator that cannot be depleted.
DataResourceGenerator Validated(const DataResourceGenerator& row, std::size_t index,
                                const std::string& file) {
    DataResourceGenerator valid = row;
    if (valid.health < 1) {
        engine::Log::Error("{}: data[{}].health: {} is below 1 strike; clamped to 1", file, index,
                           row.health);
        valid.health = 1;
    }
    int total = 0;
    for (std::size_t j = 0; j < valid.itemYields.size(); ++j) {
        auto& yield = valid.itemYields[j];
        const int asked = yield.quantity;
        const int allowed = std::clamp(asked, 0, MaxItemsPerBurst - total);
        if (allowed != asked)
            engine::Log::Error(
                "{}: data[{}].itemYields[{}].quantity: {} is outside 0 to {} (at most {} items a burst); "
                "clamped to {}",
                file, index, j, asked, MaxItemsPerBurst - total, MaxItemsPerBurst, allowed);
        yield.quantity = allowed;
        total += allowed;
        if (yield.itemLevel < 0) {
            engine::Log::Error("{}: data[{}].itemYields[{}].itemLevel: {} is below 0; clamped to 0", file,
                               index, j, yield.itemLevel);
            yield.itemLevel = 0;
        }
        const int maxLevel = MaxItemLevel(yield.itemType);
        if (maxLevel >= 0 && yield.itemLevel > maxLevel) {
            engine::Log::Error(
                "{}: data[{}].itemYields[{}].itemLevel: {} is beyond the {} data's levels 0 to {}; "
                "clamped to {}",
                file, index, j, yield.itemLevel, ToString(yield.itemType), maxLevel, maxLevel);
            yield.itemLevel = maxLevel;
        }
    }
    return valid;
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
        state.cache[type] = std::make_shared<const DataResourceGenerator>(
            Validated(rows[i], i, Zelk::Data::DataFileName(*asset)));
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
    // Must precede the read, since the asset is set by the fill.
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
    // find is used because operator[] would insert a null row for an unknown kind.
    auto row = cache.find(type);
    if (row == cache.end())
        throw DataLookupError(
            fmt::format("No generator data is cached for the generator type {}", ToString(type)));
    return *row->second;
}

std::shared_ptr<engine::Template> ResourceGeneratorDataAccessor::GetVisual(ResourceGeneratorType type) {
    return Row(type).resourceGeneratorVisual;
}

// The reference points into the asset's own row, so it must not outlive that asset; copy the
// yields to keep them past a reset.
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
