/*
 * Opens, uses and closes an SQLite database through two owning wrappers that hand back SQLite
 * result codes instead of throwing. A connection is opened first, a statement is prepared on it,
 * then values are bound, rows stepped and columns read, and Reset readies the statement for
 * another round. Both wrappers hold one raw handle, where null means closed or unprepared, so
 * closing twice is harmless. Statements should be finalised before their connection closes.
 */
#include "engine/platform/SqlitePreferenceStoreConnection.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <utility>

namespace engine::detail {

namespace {
// Another game instance or a second connection of this one may hold the write lock for the length
// of one transaction; waiting this long covers a flush without hanging a frame for ever.
constexpr int kBusyTimeoutMilliseconds = 2000;
}  // namespace

int SqliteConnection::Open(const std::filesystem::path& file) {
    Close();
    int code = sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands out a handle even when the open fails. It is kept, so ErrorText can
    // still read the message, and the next open or Close releases it.
    if (database) sqlite3_extended_result_codes(database, 1);
    if (code != SQLITE_OK) return code;
    return sqlite3_busy_timeout(database, kBusyTimeoutMilliseconds);
}

int SqliteConnection::OpenReadOnly(const std::filesystem::path& file, bool mainFileOnly) {
    Close();
    // A file name in a URI has its reserved characters escaped.
    std::string uri = "file:";
    // The bytes are walked as unsigned so that those of a UTF-8 name above 0x7e compare correctly
    // and print as two hex digits. A space (0x20) becomes %20 and a question mark %3F, which would
    // otherwise start the parameters.
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e)
            uri += fmt::format("%{:02X}", c);
        else
            uri += static_cast<char>(c);
    }
    uri += mainFileOnly ? "?mode=ro&immutable=1" : "?mode=ro";
    // SQLITE_OPEN_URI makes SQLite parse the name as a URI; without it the mode and immutable
    // parameters could be taken as part of a file name.
    int code = sqlite3_open_v2(uri.c_str(), &database, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (database) sqlite3_extended_result_codes(database, 1);
    if (code != SQLITE_OK) return code;
    // A read must not fold the log into the file on the way out.
    SetCheckpointOnClose(false);
    return sqlite3_busy_timeout(database, kBusyTimeoutMilliseconds);
}

void SqliteConnection::Close() {
    if (!database) return;
    // With statements still unfinalised, the v2 close defers the real release until the last of
    // them is finalised, rather than failing with SQLITE_BUSY.
    sqlite3_close_v2(database);
    database = nullptr;
}

void SqliteConnection::SetCheckpointOnClose(bool checkpoint) {
    // The option is phrased as "no checkpoint", hence the inverted value. It belongs to the open
    // handle, so it has to be set again after each reopen and does nothing while closed.
    if (database) sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
}

int SqliteConnection::Execute(const char* sql) {
    if (!database) return SQLITE_MISUSE;
    return sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
}

int SqliteConnection::QueryText(const char* sql, std::string& result) {
    SqliteStatement statement;
    int code = statement.Prepare(*this, sql);
    if (code != SQLITE_OK) return code;
    code = statement.Step();
    if (code == SQLITE_ROW) {
        // The text is copied because the column's memory goes away with the local statement on
        // return.
        result.assign(statement.ColumnText(0));
        return SQLITE_OK;
    }
    result.clear();
    // A query without rows counts as success with an empty result.
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::string SqliteConnection::ErrorText(int code) const {
    std::string text = sqlite3_errstr(code);
    // The detailed message describes the connection's latest error, so it is added only if that
    // error is the one asked about. Otherwise the text of an unrelated call would be reported.
    if (database && sqlite3_extended_errcode(database) == code) {
        std::string detail = sqlite3_errmsg(database);
        if (detail != text) text += ": " + detail;
    }
    return text;
}

SqliteStatement::~SqliteStatement() {
    Finalize();
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The old statement must go before the new pointer arrives, or it would leak. The
        // self-check keeps a self-move from finalising the statement it is meant to keep.
        Finalize();
        statement = std::exchange(other.statement, nullptr);
    }
    return *this;
}

int SqliteStatement::Prepare(SqliteConnection& connection, std::string_view sql) {
    Finalize();
    if (!connection.IsOpen()) return SQLITE_MISUSE;
    // The length is passed along, so the view needs no terminating NUL. If preparing fails,
    // statement is left null and Step answers SQLITE_MISUSE.
    return sqlite3_prepare_v3(connection.Handle(), sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
}

void SqliteStatement::Finalize() {
    if (!statement) return;
    sqlite3_finalize(statement);
    statement = nullptr;
}

int SqliteStatement::Bind(int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty value must stay an empty text.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::Bind(int index, std::int64_t value) {
    return sqlite3_bind_int64(statement, index, value);
}

int SqliteStatement::Step() {
    return statement ? sqlite3_step(statement) : SQLITE_MISUSE;
}

int SqliteStatement::Run() {
    int code = Step();
    // Resetting happens even after an error, so a failed statement does not stay active and can be
    // bound again. The code is saved first because Reset returns nothing.
    Reset();
    return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
}

void SqliteStatement::Reset() {
    if (!statement) return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

std::string_view SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // SQL NULL and an empty text both come back as an empty view; ColumnIsNull tells them apart.
    if (!text) return {};
    // The byte count is asked for after the text, since fetching the text may convert the value to
    // UTF-8 and change its length.
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement, column);
}

bool SqliteStatement::ColumnIsNull(int column) const {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

bool IsTransientSqliteError(int code) {
    // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
    // & 0xff is 5, which is SQLITE_BUSY.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

}  // namespace engine::detail
