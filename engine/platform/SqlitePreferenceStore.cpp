#include "platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "core/Log.h"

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
    for (char c : report) text += c == '\n' ? std::string("; ") : std::string(1, c);
    if (text.size() > kMaxCharacters) text = text.substr(0, kMaxCharacters) + "...";
    return text;
}

bool AnyExists(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) return true;
    for (const char* suffix : kCompanionSuffixes)
        if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(path, suffix), error)))
            return true;
    return false;
}
}  // namespace

std::filesystem::path SqlitePreferenceStore::DefaultFileIn(const std::filesystem::path& folder) {
    return folder.empty() ? std::filesystem::path() : folder / DefaultFileName;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path fileIn) : file(std::move(fileIn)) {
    if (file.empty()) {
        Log::Error("Preferences have no file to live in; they are kept in memory for this run");
        return;
    }
    std::string problem;
    OpenResult result = TryOpen(problem);
    if (result == OpenResult::Damaged) {
        std::string moveProblem;
        auto movedTo = MoveAside(moveProblem);
        if (movedTo.empty()) {
            Log::Error(
                "Preference file {} is damaged ({}) and cannot be moved aside ({}); preferences are kept "
                "in memory for this run",
                file.string(), problem, moveProblem);
            return;
        }
        Log::Error("Preference file {} is damaged ({}); moved it to {} and started a fresh one",
                   file.string(), problem, movedTo.string());
        result = TryOpen(problem);
    }
    if (result != OpenResult::Opened)
        Log::Error("Preference file {} cannot be used ({}); preferences are kept in memory for this run",
                   file.string(), problem);
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    CloseDatabase();
}

void SqlitePreferenceStore::CloseDatabase() {
    upsert.Finalize();
    remove.Finalize();
    removeAll.Finalize();
    connection.Close();
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen(std::string& problem) {
    std::error_code error;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, error));
    if (!existed && file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);

    auto fail = [&](int code, std::string_view step) {
        problem = fmt::format("{}: {}", step, connection.ErrorText(code));
        CloseDatabase();
        values.clear();
        // A file this attempt created proves nothing about the disk's old contents; a lock held
        // elsewhere or a full disk says nothing about the file. Neither is a reason to move it aside.
        return existed && !detail::IsTransientSqliteError(code) ? OpenResult::Damaged
                                                                : OpenResult::Unavailable;
    };

    if (int code = connection.Open(file); code != SQLITE_OK) return fail(code, "cannot open");
    connection.SetCheckpointOnClose(false);
    std::string answer;
    if (int code = connection.QueryText("PRAGMA quick_check", answer); code != SQLITE_OK)
        return fail(code, "cannot read");
    if (answer != "ok") {
        problem = fmt::format("integrity check: {}", Abridged(answer));
        CloseDatabase();
        return OpenResult::Damaged;
    }
    if (int code = connection.QueryText("PRAGMA journal_mode=WAL", answer); code != SQLITE_OK)
        return fail(code, "cannot switch to write-ahead logging");
    if (answer != "wal")
        Log::Warning("Preference file {} runs in journal mode {} instead of wal", file.string(), answer);
    // In WAL mode a commit appends its pages to the -wal file before COMMIT returns, so the kernel
    // holds them and a killed process loses nothing it flushed; that much NORMAL would give. FULL
    // also syncs the -wal file at each commit, so a flush survives an OS crash or a power cut too
    // (the player's phone dying right after a save). Flushes come at save points and on pause, so
    // the extra sync per flush costs nothing a player sees.
    if (int code = connection.Execute("PRAGMA synchronous=FULL"); code != SQLITE_OK)
        return fail(code, "cannot set synchronous writes");
    if (int code = connection.Execute(kCreateTable); code != SQLITE_OK)
        return fail(code, "cannot create the table");
    const std::pair<detail::SqliteStatement*, std::string_view> statements[] = {
        {&upsert, kUpsert}, {&remove, kDelete}, {&removeAll, kDeleteAll}};
    for (auto [statement, sql] : statements)
        if (int code = statement->Prepare(connection, sql); code != SQLITE_OK)
            return fail(code, "unexpected table layout");

    values.clear();
    detail::SqliteStatement select;
    int code = select.Prepare(connection, kSelectAll);
    if (code != SQLITE_OK) return fail(code, "unexpected table layout");
    while ((code = select.Step()) == SQLITE_ROW)
        values.insert_or_assign(std::string(select.ColumnText(0)), std::string(select.ColumnText(1)));
    select.Finalize();
    if (code != SQLITE_DONE) return fail(code, "cannot read the values");
    connection.SetCheckpointOnClose(true);
    return OpenResult::Opened;
}

std::filesystem::path SqlitePreferenceStore::MoveAside(std::string& problem) {
    const std::string base = file.string() + ".corrupt-" + LocalStamp();
    std::filesystem::path target = base;
    for (int attempt = 2; AnyExists(target); ++attempt) target = fmt::format("{}-{}", base, attempt);

    std::error_code error;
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

std::string SqlitePreferenceStore::GetString(std::string_view key) const {
    auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), std::string(value));
    if (IsPersistent()) pending.insert_or_assign(std::string(key), std::string(value));
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    // The memory copy mirrors the file plus what is pending, so an absent key is absent on disk too
    // once the pending changes are written.
    if (found == values.end()) return;
    values.erase(found);
    if (IsPersistent()) pending.insert_or_assign(std::string(key), std::nullopt);
}

void SqlitePreferenceStore::DeleteAll() {
    values.clear();
    pending.clear();
    pendingDeleteAll = IsPersistent();
}

bool SqlitePreferenceStore::Flush() {
    if (!IsPersistent()) return false;
    if (pending.empty() && !pendingDeleteAll) return true;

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
        if (!sqlite3_get_autocommit(connection.Handle())) connection.Execute("ROLLBACK");
        Log::Error("Preferences could not be written to {} ({}); {} changes stay pending for the next flush",
                   file.string(), text, PendingCount());
        return false;
    }
    pending.clear();
    pendingDeleteAll = false;
    return true;
}

}  // namespace engine
