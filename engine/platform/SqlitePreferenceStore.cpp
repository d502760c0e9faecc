/*
 * Keeps preferences in a memory map backed by a SQLite file. Opening runs a chain of checks that
 * ends in one verdict, and the constructor acts on it: use the file, rename it or its log and try
 * again, or carry on in memory with what a read-only look finds. Getters read only the map;
 * setters change the map and, while the connection is open, also record the change as pending,
 * which Flush replays in one transaction. Whether the connection is open is the single switch
 * between the persistent and the in-memory mode, so failing paths close it.
 */
#include "engine/platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT "
    "ROWID";
constexpr std::string_view kSelectAll = "SELECT key, value FROM preferences";
constexpr std::string_view kUpsert =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";
constexpr std::string_view kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr std::string_view kDeleteAll = "DELETE FROM preferences";
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};
// What this store and the trusted clock keep in the file; any other table marks another program's.
constexpr const char* kOtherTables =
    "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name NOT IN ('preferences', "
    "'trusted_clock') AND name NOT LIKE 'sqlite_%' LIMIT 1";
// Joins the columns into one line of names and declared types, so an extra, missing or retyped
// column shows up as a plain string difference from kExpectedLayout.
constexpr const char* kPreferencesLayout =
    "SELECT group_concat(name || ' ' || type, ', ') FROM pragma_table_info('preferences')";
constexpr std::string_view kExpectedLayout = "key TEXT, value TEXT";

// The file's own id in a database file's first 100 bytes, read straight from the file so no -wal
// file beside it is applied: user_version, big-endian at offset 60.
struct FileHeader {
    // Zero means no id: the file is absent, too short, not SQLite, or not yet marked.
    std::uint32_t userVersion = 0;
};

FileHeader ReadHeader(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    unsigned char bytes[100] = {};
    if (!stream.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return {};
    // The 16 bytes compared are the 15 characters and the literal's closing zero byte, which
    // belongs to the SQLite signature.
    if (std::memcmp(bytes, "SQLite format 3", 16) != 0) return {};
    // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not
    // overflow a signed int. Bytes 00 00 01 02 give 258.
    auto at = [&](int offset) {
        return std::uint32_t(bytes[offset]) << 24 | std::uint32_t(bytes[offset + 1]) << 16 |
               std::uint32_t(bytes[offset + 2]) << 8 | std::uint32_t(bytes[offset + 3]);
    };
    return {at(60)};
}

// A positive 31-bit number; user_version reads back signed.
std::int32_t NewFileId() {
    std::random_device device;
    std::uint64_t mixed = (std::uint64_t(device()) << 32) ^ device() ^
                          std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // The remainder runs from 0 to 0x7ffffffd, so the id runs from 1 to 0x7ffffffe: never 0, which
    // TryOpen takes as unmarked, and never negative, so the signed and unsigned readings print the
    // same text.
    auto id = static_cast<std::int32_t>(mixed % 0x7ffffffe) + 1;
    return id;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    auto result = path;
    result += std::string(suffix);
    return result;
}

std::string LocalStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The integrity check lists every damaged page; the log needs the first few.
std::string Abridged(std::string_view report) {
    constexpr std::size_t kMaxCharacters = 160;
    std::string text;
    // Newlines are replaced before the length is measured, so the report stays one log line. A
    // text of 160 characters is kept whole; one of 161 is cut to 160 plus three dots.
    for (char c : report) text += c == '\n' ? std::string("; ") : std::string(1, c);
    if (text.size() > kMaxCharacters) text = text.substr(0, kMaxCharacters) + "...";
    return text;
}

std::string FileMarks(bool needsId, bool needsApplicationId) {
    std::string stamp;
    if (needsApplicationId)
        stamp += fmt::format("PRAGMA application_id={};", SqlitePreferenceStore::ApplicationId);
    if (needsId) stamp += fmt::format("PRAGMA user_version={};", NewFileId());
    stamp += "PRAGMA wal_checkpoint(TRUNCATE);";
    return stamp;
}

// Succeeds only when stepping ends in SQLITE_DONE. After another code the map may hold some of the
// rows, so callers discard it: TryOpen clears the values, ReadWhatIsThere drops its local map.
int ReadAllValues(detail::SqliteConnection& connection,
                  std::map<std::string, std::string, std::less<>>& into) {
    detail::SqliteStatement select;
    int code = select.Prepare(connection, kSelectAll);
    if (code != SQLITE_OK) return code;
    while ((code = select.Step()) == SQLITE_ROW)
        into.insert_or_assign(std::string(select.ColumnText(0)), std::string(select.ColumnText(1)));
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The symlink status describes the link itself, so a dangling link also counts as taken.
// Companions count too, since a rename onto an existing file can silently replace it.
bool AnyExists(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) return true;
    for (const char* suffix : kCompanionSuffixes)
        if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(path, suffix), error)))
            return true;
    return false;
}
}  // namespace

// An empty folder must stay empty: joining would give a relative "preferences.db" in the working
// directory, while an empty path makes the constructor stay in memory.
std::filesystem::path SqlitePreferenceStore::DefaultFileIn(const std::filesystem::path& folder) {
    return folder.empty() ? std::filesystem::path() : folder / DefaultFileName;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path fileIn, StepFailure stepFailureIn,
                                             bool readOnly)
    : file(std::move(fileIn)), stepFailure(std::move(stepFailureIn)) {
    if (readOnly) return;
    if (file.empty()) {
        Log::Error("Preferences have no file to live in; they are kept in memory for this run");
        return;
    }
    std::string problem;
    OpenResult result = TryOpen(problem);
    // Only the log is suspect here, so the file stays in place and gets a second attempt without
    // it. That attempt may in turn find the file damaged, which the next branch handles.
    if (result == OpenResult::ForeignLog) {
        std::string moveProblem;
        auto movedLog = MoveLogAside(moveProblem);
        if (movedLog.empty()) {
            Log::Error(
                "Preference file {} has the write-ahead log of another database beside it ({}) and the log "
                "cannot be moved aside ({}); the file is left as it is, and preferences are kept in memory "
                "for this run",
                file.string(), problem, moveProblem);
            return;
        }
        Log::Error(
            "Preference file {} had the write-ahead log of another database beside it ({}); moved the "
            "log to {} and kept the file",
            file.string(), problem, movedLog.string());
        movedAsideTo = movedLog;
        result = TryOpen(problem);
    }
    if (result == OpenResult::Damaged || result == OpenResult::Empty || result == OpenResult::Foreign) {
        const char* label = result == OpenResult::Damaged ? "corrupt"
                            : result == OpenResult::Empty ? "empty"
                                                          : "foreign";
        const char* what = result == OpenResult::Damaged ? "is damaged"
                           : result == OpenResult::Empty ? "is empty"
                                                         : "is the database of another program";
        std::string moveProblem;
        auto movedTo = MoveAside(label, moveProblem);
        if (movedTo.empty()) {
            Log::Error(
                "Preference file {} {} ({}) and cannot be moved aside ({}); preferences are kept in memory "
                "for this run",
                file.string(), what, problem, moveProblem);
            return;
        }
        Log::Error("Preference file {} {} ({}); moved it to {} and started a fresh one", file.string(), what,
                   problem, movedTo.string());
        movedAsideTo = movedTo;
        // The path is free after the rename, so this attempt creates a new file, and a failure now
        // counts as Unavailable instead of Damaged because nothing existed beforehand.
        result = TryOpen(problem);
    }
    if (result != OpenResult::Opened) {
        Log::Error(
            "Preference file {} cannot be used ({}); it is left as it is, nothing is written to it, and "
            "preferences are kept in memory for this run",
            file.string(), problem);
        // The connection is closed by now, so the values read here are only a starting point:
        // setters change them in memory and Flush returns false.
        ReadWhatIsThere();
        return;
    }
    if (values.empty()) ReportEarlierFilesMovedAside();
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::ReadOnly(std::filesystem::path file) {
    // The private constructor is out of reach of std::make_unique, hence the plain new. It returns
    // before opening anything; the path is set afterwards and the connection member stays closed.
    auto store = std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore({}, {}, true));
    store->file = std::move(file);
    store->ReadWhatIsThere();
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    CloseDatabase();
}

// Statements go before the connection, because SQLite cannot fully close a connection that still
// has live ones. Failed opens come through here too, with some or all statements not yet prepared.
void SqlitePreferenceStore::CloseDatabase() {
    upsert.Finalize();
    remove.Finalize();
    removeAll.Finalize();
    connection.Close();
}

int SqlitePreferenceStore::RunStep(std::string_view step, const std::function<int()>& run) {
    if (stepFailure)
        if (int code = stepFailure(step); code != SQLITE_OK) return code;
    return run();
}

// The order matters: the header is read without SQLite, then the id through the log, then
// integrity, then ownership, and only after that come the statements that write. A file turned
// down by those checks is thus untouched by the later steps. Every verdict but Opened leaves the
// connection closed, so the constructor can rename files and call this again.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen(std::string& problem) {
    std::error_code error;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, error));
    if (!existed && file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    const auto log = WithSuffix(file, "-wal");
    const bool hasLog =
        std::filesystem::is_regular_file(log, error) && std::filesystem::file_size(log, error) > 0;
    // SQLite accepts a 0-byte file as a valid new database, which would hide that the old contents
    // are gone, so this test comes before the open. With a non-empty log beside it the file goes
    // on to the checks, since the log may still hold data.
    if (existed && std::filesystem::is_regular_file(file, error) &&
        std::filesystem::file_size(file, error) == 0 && !error && !hasLog) {
        problem = "0 bytes";
        return OpenResult::Empty;
    }
    const FileHeader header = existed ? ReadHeader(file) : FileHeader{};

    // The error text is taken while the connection is still open to describe it. The values are
    // cleared because a read that failed midway may have filled some of them.
    auto fail = [&](int code, std::string_view step) {
        problem = fmt::format("{}: {}", step, connection.ErrorText(code));
        CloseDatabase();
        values.clear();
        // Only SQLite's own verdict on the bytes is a reason to move a file aside. A lock held
        // elsewhere, a full disk, an I/O error or a refused permission says nothing about them, and a
        // file this attempt created proves nothing about the disk's old contents.
        const int primary = code & 0xff;
        // The low byte of an extended SQLite code is its primary code: 267 & 0xff is 11,
        // SQLITE_CORRUPT.
        return existed && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) ? OpenResult::Damaged
                                                                                  : OpenResult::Unavailable;
    };
    auto query = [&](std::string_view step, const char* sql, std::string& answer) {
        return RunStep(step, [&] { return connection.QueryText(sql, answer); });
    };

    if (int code = RunStep("open", [&] { return connection.Open(file); }); code != SQLITE_OK)
        return fail(code, "cannot open");
    // Stays off until every step has succeeded. Otherwise closing after a failed check could copy
    // the log into the main file, and with a foreign log that would mix another database's pages
    // into it.
    connection.SetCheckpointOnClose(false);
    std::string answer;
    // Read through the -wal file, another id than the file's means a log of some other database.
    if (int code = query("check", "PRAGMA user_version", answer); code != SQLITE_OK)
        return fail(code, "cannot read");
    // Without an id in the main file there is nothing to compare. A header id of 500 with an
    // answer of "700" means a foreign log; 500 with "500" goes on.
    if (hasLog && header.userVersion != 0 && answer != std::to_string(header.userVersion)) {
        problem = fmt::format("the file's id is {}, the log's {}", header.userVersion, answer);
        CloseDatabase();
        return OpenResult::ForeignLog;
    }
    // Kept in its own flag because the next query overwrites the answer.
    const bool needsId = answer == "0";
    if (int code = query("check", "PRAGMA quick_check", answer); code != SQLITE_OK)
        return fail(code, "cannot read");
    if (answer != "ok") {
        problem = fmt::format("integrity check: {}", Abridged(answer));
        CloseDatabase();
        return OpenResult::Damaged;
    }
    if (int code = query("check", "PRAGMA application_id", answer); code != SQLITE_OK)
        return fail(code, "cannot read");
    const bool needsApplicationId = answer == "0";
    // Ownership is judged in steps, and the first mismatch decides: a nonzero application id other
    // than ours, then an unknown table or view, then different columns in preferences. An
    // application id of 0 is not foreign by itself; such a file is accepted if its tables fit and
    // is marked below. An empty layout answer passes too, and the table is created later.
    std::string foreign;
    if (!needsApplicationId && answer != std::to_string(ApplicationId)) {
        foreign = fmt::format("application id {}", answer);
    } else if (int code = query("check", kOtherTables, answer); code != SQLITE_OK) {
        return fail(code, "cannot read");
    } else if (!answer.empty()) {
        foreign = fmt::format("it holds a table '{}'", answer);
    } else if (code = query("check", kPreferencesLayout, answer); code != SQLITE_OK) {
        return fail(code, "cannot read");
    } else if (!answer.empty() && answer != kExpectedLayout) {
        foreign = fmt::format("its preferences table has the columns {}", answer);
    }
    if (!foreign.empty()) {
        problem = foreign;
        CloseDatabase();
        return OpenResult::Foreign;
    }

    if (int code = query("wal", "PRAGMA journal_mode=WAL", answer); code != SQLITE_OK)
        return fail(code, "cannot switch to write-ahead logging");
    if (answer != "wal")
        Log::Warning("Preference file {} runs in journal mode {} instead of wal", file.string(), answer);
    // NORMAL already keeps every flush through a kill; FULL syncs the -wal file at each commit, so a
    // flush survives a power cut too, at a cost no player sees (flushes come at save points).
    if (int code = RunStep("wal", [&] { return connection.Execute("PRAGMA synchronous=FULL"); });
        code != SQLITE_OK)
        return fail(code, "cannot set synchronous writes");
    if (int code = RunStep("table", [&] { return connection.Execute(kCreateTable); }); code != SQLITE_OK)
        return fail(code, "cannot create the table");
    // SQLite resolves table and column names when it prepares a statement, so the table must exist
    // first. Flush reuses these three until CloseDatabase.
    const std::pair<detail::SqliteStatement*, std::string_view> statements[] = {
        {&upsert, kUpsert}, {&remove, kDelete}, {&removeAll, kDeleteAll}};
    for (auto [statement, sql] : statements)
        if (int code = RunStep("table", [&] { return statement->Prepare(connection, sql); });
            code != SQLITE_OK)
            return fail(code, "unexpected table layout");
    if (needsId || needsApplicationId) {
        // Into the main file at once, so a log found beside it later can be told apart.
        const std::string stamp = FileMarks(needsId, needsApplicationId);
        if (int code = RunStep("table", [&] { return connection.Execute(stamp.c_str()); }); code != SQLITE_OK)
            return fail(code, "cannot mark the file");
    }

    values.clear();
    if (int code = RunStep("read", [&] { return ReadAllValues(connection, values); }); code != SQLITE_OK)
        return fail(code, "cannot read the values");
    connection.SetCheckpointOnClose(true);
    return OpenResult::Opened;
}

void SqlitePreferenceStore::ReadWhatIsThere() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return;
    // Reading first through the write-ahead log, which holds the newest flushes; when even a reader
    // cannot set up its shared index (a read-only folder, a full disk), from the main file alone,
    // which holds everything up to the last checkpoint (a clean quit checkpoints).
    std::string problem;
    // Each attempt has its own connection and map, so rows from a failed first read cannot mix
    // with the second, and the values are replaced only after a complete read.
    for (bool mainFileOnly : {false, true}) {
        detail::SqliteConnection reader;
        std::map<std::string, std::string, std::less<>> found;
        int code = RunStep("read-only", [&] { return reader.OpenReadOnly(file, mainFileOnly); });
        if (code == SQLITE_OK) code = ReadAllValues(reader, found);
        if (code == SQLITE_OK) {
            values = std::move(found);
            Log::Warning(
                "Read {} saved preference(s) from {}{} without writing to it; changes this run are "
                "not kept",
                values.size(), file.string(), mainFileOnly ? " (its main file only)" : "");
            return;
        }
        problem = reader.ErrorText(code);
    }
    Log::Error("Preference file {} cannot be read either ({}); the run starts without its values",
               file.string(), problem);
}

std::filesystem::path SqlitePreferenceStore::MoveAside(std::string_view label, std::string& problem) {
    const std::string base = fmt::format("{}.{}-{}", file.string(), label, LocalStamp());
    std::filesystem::path target = base;
    for (int attempt = 2; AnyExists(target); ++attempt) target = fmt::format("{}-{}", base, attempt);

    std::error_code error;
    // The main file goes first: if this rename fails, nothing has moved and the companions still
    // lie beside their own file.
    std::filesystem::rename(file, target, error);
    if (error) {
        problem = error.message();
        return {};
    }
    for (const char* suffix : kCompanionSuffixes) {
        auto companion = WithSuffix(file, suffix);
        if (!std::filesystem::exists(std::filesystem::symlink_status(companion, error))) continue;
        std::filesystem::rename(companion, WithSuffix(target, suffix), error);
        // A stale -wal left next to a fresh file would be replayed into it, so it must go either way.
        if (error) std::filesystem::remove(companion, error);
        if (error) {
            problem = fmt::format("{}: {}", companion.string(), error.message());
            return {};
        }
    }
    return target;
}

std::filesystem::path SqlitePreferenceStore::MoveLogAside(std::string& problem) {
    const auto log = WithSuffix(file, "-wal");
    const std::string base = fmt::format("{}.foreign-{}", log.string(), LocalStamp());
    std::filesystem::path target = base;
    std::error_code error;
    for (int attempt = 2; std::filesystem::exists(std::filesystem::symlink_status(target, error)); ++attempt)
        target = fmt::format("{}-{}", base, attempt);
    std::filesystem::rename(log, target, error);
    if (error) {
        problem = error.message();
        return {};
    }
    // The shared-memory index describes the foreign log; SQLite rebuilds it from what is left.
    const auto index = WithSuffix(file, "-shm");
    if (std::filesystem::exists(std::filesystem::symlink_status(index, error))) {
        std::filesystem::rename(index, WithSuffix(target, "-shm"), error);
        if (error) std::filesystem::remove(index, error);
        if (error) {
            problem = fmt::format("{}: {}", index.string(), error.message());
            return {};
        }
    }
    return target;
}

void SqlitePreferenceStore::ReportEarlierFilesMovedAside() const {
    std::error_code error;
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::string prefix = file.filename().string() + ".";
    std::size_t count = 0;
    std::filesystem::path newest;
    std::filesystem::file_time_type newestTime{};
    // Given an error code, a folder that cannot be opened yields an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        if (!rest.starts_with("corrupt-") && !rest.starts_with("empty-") && !rest.starts_with("foreign-"))
            continue;
        // Skipping companions makes one moved database count once.
        if (name.ends_with("-wal") || name.ends_with("-shm")) continue;
        ++count;
        auto time = entry.last_write_time(error);
        if (newest.empty() || time > newestTime) {
            newest = entry.path();
            newestTime = time;
        }
    }
    if (count > 0)
        Log::Warning(
            "Preferences start empty; {} earlier preference file(s) lie moved aside beside {}, the newest {}",
            count, file.string(), newest.string());
}

std::string SqlitePreferenceStore::GetString(std::string_view key) const {
    auto found = values.find(key);
    // A missing key and a stored empty text look alike here; HasKey tells them apart.
    return found == values.end() ? std::string() : found->second;
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), std::string(value));
    // Pending is keyed by name, so several sets before a flush become one write of the last value.
    // In memory mode nothing is queued, as no flush would drain it.
    if (IsPersistent()) pending.insert_or_assign(std::string(key), std::string(value));
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    // The memory copy mirrors the file plus what is pending, so an absent key is absent on disk too
    // once the pending changes are written.
    if (found == values.end()) return;
    values.erase(found);
    // The nullopt replaces a value still waiting for the key: a set followed by a delete leaves
    // one DELETE, which does nothing if the key never reached the file.
    if (IsPersistent()) pending.insert_or_assign(std::string(key), std::nullopt);
}

void SqlitePreferenceStore::DeleteAll() {
    values.clear();
    // Earlier changes no longer matter once everything goes, and entries added afterwards are
    // newer than the wipe, so Flush must run the wipe first. DeleteAll followed by one SetString
    // makes PendingCount 1 + 1 = 2.
    pending.clear();
    pendingDeleteAll = IsPersistent();
}

bool SqlitePreferenceStore::Flush() {
    if (!IsPersistent()) return false;
    if (pending.empty() && !pendingDeleteAll) return true;

    // IMMEDIATE asks for the write lock at the start, so a lock held elsewhere shows up before any
    // change is made.
    int code = connection.Execute("BEGIN IMMEDIATE");
    if (code == SQLITE_OK && pendingDeleteAll) code = removeAll.Run();
    for (auto it = pending.begin(); code == SQLITE_OK && it != pending.end(); ++it) {
        auto& statement = it->second ? upsert : remove;
        code = statement.Bind(1, it->first);
        if (code == SQLITE_OK && it->second) code = statement.Bind(2, *it->second);
        if (code == SQLITE_OK)
            code = statement.Run();
        else
            statement.Reset();
    }
    if (code == SQLITE_OK) code = connection.Execute("COMMIT");
    if (code != SQLITE_OK) {
        std::string text = connection.ErrorText(code);
        // Some errors make SQLite roll back by itself, which turns autocommit on again; a ROLLBACK
        // would then fail. Zero means the transaction is still open.
        if (!sqlite3_get_autocommit(connection.Handle())) connection.Execute("ROLLBACK");
        Log::Error("Preferences could not be written to {} ({}); {} changes stay pending for the next flush",
                   file.string(), text, PendingCount());
        return false;
    }
    // Cleared only after the COMMIT. A failed flush keeps the whole set, and the next one can
    // replay it from the start because the rollback undid its partial work.
    pending.clear();
    pendingDeleteAll = false;
    return true;
}

}  // namespace engine
