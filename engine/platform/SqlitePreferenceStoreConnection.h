#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::detail {

// Thin owners of an SQLite connection and its prepared statements, shared by the preference store
// and the trusted clock, which keeps its anchor in the same database file. Codes are SQLite result
// codes (extended ones turned on).
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection() { Close(); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens the file read-write, creating it when missing.
    int Open(const std::filesystem::path& file);
    // Opens an existing file for reading only. mainFileOnly reads the main file as it lies on disk,
    // ignoring any write-ahead log, and needs no shared index, so it works where nothing can be
    // created beside the file.
    int OpenReadOnly(const std::filesystem::path& file, bool mainFileOnly);
    void Close();
    bool IsOpen() const { return database != nullptr; }
    sqlite3* Handle() const { return database; }

    // Closing the last connection of a WAL database normally copies the -wal file into the database
    // and deletes it; a file under suspicion must be left exactly as found.
    void SetCheckpointOnClose(bool checkpoint);
    // Runs SQL text without parameters; only for fixed statements, never for outside input.
    int Execute(const char* sql);
    // The first column of the first row of a fixed query ("PRAGMA journal_mode=WAL" answers "wal").
    int QueryText(const char* sql, std::string& result);
    // The connection's last error message, or the generic text of the code when closed.
    std::string ErrorText(int code) const;

private:
    sqlite3* database = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept : statement(other.statement) {
        other.statement = nullptr;
    }
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;

    // Kept for the connection's lifetime; finalise the statement before closing the connection.
    int Prepare(SqliteConnection& connection, std::string_view sql);
    void Finalize();
    bool IsPrepared() const { return statement != nullptr; }

    // Parameters are 1-based. Text is copied, so the argument may go away before Step.
    int Bind(int index, std::string_view text);
    int Bind(int index, std::int64_t value);
    int Step();  // SQLITE_ROW, SQLITE_DONE or an error
    // Steps a statement that returns no rows, then makes it ready for the next use.
    int Run();
    // Clears bindings too, so a value of one use never leaks into the next.
    void Reset();

    // Valid until the next Step or Reset. Text keeps every byte, not only up to a NUL.
    std::string_view ColumnText(int column) const;
    std::int64_t ColumnInt64(int column) const;
    bool ColumnIsNull(int column) const;

private:
    sqlite3_stmt* statement = nullptr;
};

// Result codes that say "not now" rather than "this file is bad": another holder of the lock, no
// memory, a full disk.
bool IsTransientSqliteError(int code);

}  // namespace engine::detail
