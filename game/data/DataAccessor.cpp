/*
 * Turns the data store's flat list of assets into a lookup by runtime class and variant, held in
 * static members. Initialize, Find and the getters for the store and the lookup all go through
 * BuildLookup, which returns at once when the work is done, so it does not matter which is called
 * first. A missing data store throws before any static member changes, which leaves the next call
 * free to try again.
 */
#include "game/data/DataAccessor.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/scene/ZelkResourcesHelper.h"

namespace Zelk::Data {

namespace {

// The class name data files use, else the C++ simple name.
std::string ClassName(const std::type_info& type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(std::type_index(type)))
        return info->Name();
    return engine::SimpleTypeName(type);
}

}  // namespace

bool DataAccessor::IsInitialized() {
    return isInitialized;
}

// Subscribers are dropped too, so whoever wants to hear of the next build must add itself again.
void DataAccessor::Reset() {
    isInitialized = false;
    dataStore.reset();
    dataLookup.clear();
    OnInitialized.Clear();
}

void DataAccessor::Initialize() {
    try {
        BuildLookup();
    } catch (const DataLookupError& error) {
        engine::Log::Error("{}", error.what());
    }
}

void DataAccessor::BuildLookup() {
    if (isInitialized) return;
    auto store = ZelkResourcesHelper::LoadObject<DataStore>();
    if (!store)
        throw DataLookupError(
            fmt::format("Could not load the DataStore from \"{}.json\" in the resources folder",
                        ZelkResourcesHelper::PathFor(typeid(DataStore))));
    // Filled on the side and moved into the static members at the end, so that a half-built lookup
    // is never visible.
    Lookup lookup;
    const auto& assets = store->DataAssets();
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const auto& asset = assets[i];
        if (!asset) {
            // The reader has already said what was wrong with the entry; the rest still loads.
            engine::Log::Warning("{}: dataAssets[{}]: no data asset here; it is skipped",
                                 DataFileName(*store), i);
            continue;
        }
        std::string variant = asset->Variant();
        // On a reference to a polymorphic object, typeid gives the runtime class. An asset is thus
        // filed under its own class alone, and asking for one of its base classes does not find
        // it.
        const BaseDataAsset& assetObject = *asset;
        VariantAssets& ofClass = lookup[std::type_index(typeid(assetObject))];
        const std::shared_ptr<BaseDataAsset>* cached = nullptr;
        for (const auto& [cachedVariant, cachedAsset] : ofClass)
            if (cachedVariant == variant) cached = &cachedAsset;
        // The first asset listed for a class and variant keeps the place; a later one is reported
        // and left out, and the loop goes on.
        if (cached) {
            const BaseDataAsset& cachedObject = **cached;
            engine::Log::Error(
                "{}: dataAssets[{}] ({}): Trying to cache data asset of type {} but a matching type of data "
                "asset ({}) with the same VariantId is already cached. To fix, override VariantId in the "
                "DataAsset and ensure that a unique value for each data asset is returned",
                DataFileName(*store), i, DataFileName(*asset), ClassName(typeid(assetObject)),
                ClassName(typeid(cachedObject)));
            continue;
        }
        ofClass.emplace_back(std::move(variant), asset);
    }
    dataStore = std::move(store);
    dataLookup = std::move(lookup);
    // Set before the callbacks run, so that one which calls a getter finds the lookup ready
    // instead of starting another build.
    isInitialized = true;
    OnInitialized.Invoke();
}

const std::shared_ptr<DataStore>& DataAccessor::LoadedDataStore() {
    BuildLookup();
    return dataStore;
}

const DataAccessor::Lookup& DataAccessor::DataLookup() {
    BuildLookup();
    return dataLookup;
}

std::string DataAccessor::StoreFileName() {
    return dataStore ? DataFileName(*dataStore) : ZelkResourcesHelper::PathFor(typeid(DataStore));
}

std::shared_ptr<BaseDataAsset> DataAccessor::Find(const std::type_info& type, const std::string* variant) {
    BuildLookup();
    auto ofClass = dataLookup.find(std::type_index(type));
    if (!variant) {
        if (ofClass == dataLookup.end() || ofClass->second.empty())
            throw DataLookupError(
                fmt::format("Could not find DataAsset of type {}: the data store {} lists none",
                            ClassName(type), StoreFileName()));
        // The empty variant wins wherever it stands: of "b", "" and "a" the second is returned,
        // while "b" and "a" alone give "b".
        for (const auto& [assetVariant, asset] : ofClass->second)
            if (assetVariant.empty()) return asset;
        return ofClass->second.front().second;
    }
    // An unknown class and an unknown variant end in the same error below, with no falling back to
    // another asset.
    if (ofClass != dataLookup.end())
        for (const auto& [assetVariant, asset] : ofClass->second)
            if (assetVariant == *variant) return asset;
    throw DataLookupError(fmt::format("Could not find DataAsset of type {} with variant {} in {}",
                                      ClassName(type), *variant, StoreFileName()));
}

}  // namespace Zelk::Data
