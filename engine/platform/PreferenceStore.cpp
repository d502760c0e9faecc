/*
 * Holds one process-wide store in a function-local static and fills the slot lazily, so a null
 * passed to Set becomes an in-memory store at the next Current.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

namespace {
std::unique_ptr<IPreferenceStore>& Slot() {
    static std::unique_ptr<IPreferenceStore> store;
    return store;
}

}  // namespace

IPreferenceStore& PreferenceStore::Current() {
    auto& store = Slot();
    if (!store) store = std::make_unique<MemoryPreferenceStore>();
    return *store;
}

void PreferenceStore::Set(std::unique_ptr<IPreferenceStore> store) {
    Slot() = std::move(store);
}

}  // namespace engine
