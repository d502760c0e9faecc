#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Text values under text keys that outlive the run. Writes take effect in memory at once; Flush makes
// them durable. Main thread only.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    // Empty text when the key is absent; HasKey tells an absent key from an empty value.
    virtual std::string GetString(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes every change since the last flush as one unit: after a crash either all of them are
    // there or none. False when they could not be written (they stay pending for the next flush).
    virtual bool Flush() = 0;
};

// The process-wide store. The app installs the on-disk one at start-up; until then, and after a
// static reset, an in-memory store answers, so callers never find nothing.
class PreferenceStore {
public:
    static IPreferenceStore& Current();
    // Null puts a fresh in-memory store in place. The previous store is destroyed without a flush.
    static void Set(std::unique_ptr<IPreferenceStore> store);
};

}  // namespace engine
