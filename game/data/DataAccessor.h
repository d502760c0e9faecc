#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/CallbackList.h"
#include "game/data/BaseDataAsset.h"
#include "game/data/DataLookupError.h"
#include "game/data/DataStore.h"

namespace Zelk::Data {

// Designer data by class and variant. The lookup is built once from the data store, at load time or at
// the first use of any member, whichever comes first. Main thread only.
class DataAccessor {
public:
    // One class's assets by variant, in the order the data store lists them.
    using VariantAssets = std::vector<std::pair<std::string, std::shared_ptr<BaseDataAsset>>>;
    using Lookup = std::unordered_map<std::type_index, VariantAssets>;

    // Told once, right after the lookup is built. Cleared by the static reset.
    static inline engine::CallbackList<> OnInitialized;

    // Load-time initializer: builds the lookup now. A missing data store is logged here and left for
    // the first use to report to its caller, so start-up goes on.
    static void Initialize();
    // Builds the lookup unless it is built. Throws DataLookupError when there is no data store; the
    // lookup then stays unbuilt and the next use tries again.
    static void BuildLookup();

    static bool IsInitialized();
    static const std::shared_ptr<DataStore>& LoadedDataStore();
    static const Lookup& DataLookup();

    // The asset of class T with the empty variant, else the first one the store lists. Throws
    // DataLookupError when the store has no asset of class T.
    template <class T>
    static std::shared_ptr<T> GetData() {
        return std::static_pointer_cast<T>(Find(typeid(T), nullptr));
    }
    // The asset of class T with exactly this variant. Throws DataLookupError ("Could not find DataAsset
    // of type ...") when there is none.
    template <class T>
    static std::shared_ptr<T> GetData(const std::string& variant) {
        return std::static_pointer_cast<T>(Find(typeid(T), &variant));
    }

    static void Reset();

private:
    static std::shared_ptr<BaseDataAsset> Find(const std::type_info& type, const std::string* variant);
    // The data store's file as messages name it, or where it was looked for when none loaded.
    static std::string StoreFileName();

    static inline bool isInitialized = false;
    static inline std::shared_ptr<DataStore> dataStore;
    static inline Lookup dataLookup;
};

}  // namespace Zelk::Data
