/*
 * Edits go to the live map alone; Flush copies that map whole into the flushed one, so deletions,
 * too, become durable only then.
 */
#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

std::string MemoryPreferenceStore::GetString(std::string_view key) const {
    auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    // The map's transparent comparator lets a string_view be looked up directly; a key string is
    // built only when the entry is new.
    auto found = values.find(key);
    if (found == values.end())
        values.emplace(std::string(key), std::string(value));
    else
        found->second.assign(value);
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    if (found != values.end()) values.erase(found);
}

void MemoryPreferenceStore::DeleteAll() {
    values.clear();
}

bool MemoryPreferenceStore::Flush() {
    ++flushCount;
    flushed = values;
    return true;
}

}  // namespace engine
