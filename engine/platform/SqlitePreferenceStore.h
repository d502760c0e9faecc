#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SqlitePreferenceStoreConnection.h"

namespace engine {

// The on-disk store: one SQLite database file, table "preferences" (key TEXT PRIMARY KEY, value
// TEXT), in WAL mode. Every value is read into memory when the store opens; writes change the
// memory copy at once and wait for Flush, which writes them in one transaction.
//
// Only a file that SQLite reports as damaged or as not a database, or that fails the quick integrity
// check, is renamed to "<file>.corrupt-<local date-time>" (with its -wal and -shm files); an empty
// (0-byte) file becomes "<file>.empty-<stamp>" and a database of some other program
// "<file>.foreign-<stamp>". Each is logged and a fresh file is started. A -wal file that belongs to
// another database (the file's own id differs from the one the log would give it) is moved aside as
// "<file>-wal.foreign-<stamp>" before anything reads through it. A file that cannot be opened or read
// for any other reason (no permission, a full disk, an I/O error, a lock) is left exactly as it is:
// the error is logged and the store keeps working in memory for the run, writing nothing to disk,
// starting from what a read-only look at the file still finds there (a read-only folder or a disk too
// full for SQLite's shared index leave the save readable), so an intact save is never shown as a new
// game.
// The game never stops for any of these.
class SqlitePreferenceStore final : public IPreferenceStore {
public:
    static constexpr const char* DefaultFileName = "preferences.db";
    // Where the store lives inside the persistent data folder; empty when the folder is empty.
    static std::filesystem::path DefaultFileIn(const std::filesystem::path& folder);

    // The application id in the file's header that marks a file of this store ("MIPS").
    static constexpr std::int32_t ApplicationId = 0x4D495053;
    // Where a test puts an open failure: called before each step of opening with the step's name
    // ("open", "check", "wal", "table", "read", and "read-only" for the read-only look); a result other than
    // SQLITE_OK (0) is that step's result instead of running it.
    using StepFailure = std::function<int(std::string_view step)>;

    explicit SqlitePreferenceStore(std::filesystem::path file, StepFailure stepFailure = {})
        : SqlitePreferenceStore(std::move(file), std::move(stepFailure), false) {}
    // A store that reads what the file holds and never writes to it (nor creates it, nor moves it
    // aside): for a run that cannot make sure it is the only one using the file.
    static std::unique_ptr<SqlitePreferenceStore> ReadOnly(std::filesystem::path file);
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
    // Where an unusable file was moved at this start; empty when nothing was.
    const std::filesystem::path& MovedAsideTo() const { return movedAsideTo; }
    // Every key and its value as the game sees them now, in key order.
    const std::map<std::string, std::string, std::less<>>& Values() const { return values; }
    // Keys changed since the last successful flush (a pending delete-all counts as one).
    std::size_t PendingCount() const { return pending.size() + (pendingDeleteAll ? 1 : 0); }

private:
    SqlitePreferenceStore(std::filesystem::path file, StepFailure stepFailure, bool readOnly);
    // Damaged, Empty and Foreign files are moved aside; Unavailable ones are left alone.
    enum class OpenResult { Opened, Damaged, Empty, Foreign, ForeignLog, Unavailable };
    OpenResult TryOpen(std::string& problem);
    int RunStep(std::string_view step, const std::function<int()>& run);
    void CloseDatabase();
    // Renames the file and its companions to "<file>.<label>-<stamp>"; the new name, or empty when
    // that failed.
    std::filesystem::path MoveAside(std::string_view label, std::string& problem);
    // Renames the -wal and -shm files alone; the new name of the log, or empty when that failed.
    std::filesystem::path MoveLogAside(std::string& problem);
    void ReportEarlierFilesMovedAside() const;
    // Fills the values from a file the store cannot open for writing, touching nothing.
    void ReadWhatIsThere();

    std::filesystem::path file;
    StepFailure stepFailure;
    std::filesystem::path movedAsideTo;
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
