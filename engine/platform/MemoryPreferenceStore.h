#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/platform/PreferenceStore.h"

namespace engine {

// The test double: everything in memory, with the same flush semantics as the on-disk store. It
// keeps what the last flush made durable, so a test can play a crash and see what would survive.
class MemoryPreferenceStore final : public IPreferenceStore {
public:
    std::string GetString(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;

    // Flush calls so far, including those with nothing to write.
    std::size_t FlushCount() const { return flushCount; }
    bool HasUnflushedChanges() const { return values != flushed; }
    // What a reopen after a crash would find: the live values go back to the last flushed ones.
    void DiscardUnflushed() { values = flushed; }
    const std::map<std::string, std::string, std::less<>>& Values() const { return values; }

private:
    std::map<std::string, std::string, std::less<>> values;
    std::map<std::string, std::string, std::less<>> flushed;
    std::size_t flushCount = 0;
};

}  // namespace engine
