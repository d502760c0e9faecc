#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/PreferenceStore.h"
#include "platform/SqlitePreferenceStoreConnection.h"

namespace engine {

// The on-disk store: one SQLite database file, table "preferences" (key TEXT PRIMARY KEY, value
// TEXT), in WAL mode. Every value is read into memory when the store opens; writes change the
// memory copy at once and wait for Flush, which writes them in one transaction.
//
// A file that cannot be opened, is not a database or fails the quick integrity check is renamed to
// "<file>.corrupt-<local date-time>" (with its -wal and -shm files), an error is logged and a fresh
// file is started. When no file can be had at all (no folder, unwritable folder) the error is logged
// and the store keeps working in memory for the run. The game never stops for either.
class SqlitePreferenceStore final : public IPreferenceStore {
public:
    static constexpr const char* DefaultFileName = "preferences.db";
    // Where the store lives inside the persistent data folder; empty when the folder is empty.
    static std::filesystem::path DefaultFileIn(const std::filesystem::path& folder);

    explicit SqlitePreferenceStore(std::filesystem::path file);
    // Changes not flushed are dropped, as they would be by a crash; flush on pause and on quit.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::string GetString(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // False when the transaction failed (logged; the changes stay pending) or the store is in memory.
    bool Flush() override;

    // False when the store fell back to memory: nothing will reach the disk this run.
    bool IsPersistent() const { return connection.IsOpen(); }
    const std::filesystem::path& File() const { return file; }
    // Keys changed since the last successful flush (a pending delete-all counts as one).
    std::size_t PendingCount() const { return pending.size() + (pendingDeleteAll ? 1 : 0); }

private:
    enum class OpenResult { Opened, Damaged, Unavailable };
    OpenResult TryOpen(std::string& problem);
    void CloseDatabase();
    // Renames the damaged file and its companions; the new name, or empty when that failed.
    std::filesystem::path MoveAside(std::string& problem);

    std::filesystem::path file;
    std::map<std::string, std::string, std::less<>> values;
    // A value to write, or nullopt for a key to delete.
    std::map<std::string, std::optional<std::string>, std::less<>> pending;
    bool pendingDeleteAll = false;

    detail::SqliteConnection connection;
    detail::SqliteStatement upsert;
    detail::SqliteStatement remove;
    detail::SqliteStatement removeAll;
};

}  // namespace engine
