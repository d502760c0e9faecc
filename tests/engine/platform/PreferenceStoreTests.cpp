/*
 * Checks preference stores from the plain get and set contract down to a process killed while
 * flushing. The same rules run on the memory store and the SQLite store; further tests then spoil,
 * replace or block the SQLite file and look at what the store still returns, whether it is
 * persistent and which files lie in the folder. Stores that prepare a file close at the end of
 * their own scope, before the file is spoiled or compared. The crash test starts a child program
 * that reports its flushes on a pipe, kills it and compares the file with the last report.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/support/TempFolder.h"

#ifndef PREFERENCE_CRASH_CHILD
#error "engine_tests needs PREFERENCE_CRASH_CHILD, the path of the crash child program (tests/crash_child)"
#endif

// POSIX leaves it to the program to declare this; the crash child is started with it and so
// inherits the test's environment.
extern char** environ;

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Each test's files live in a fresh "merge-isle-prefs-XXXXXX" folder.
struct TempFolder : testing_support::TempFolder {
    TempFolder() : testing_support::TempFolder("merge-isle-prefs") {}
};

// Reads in binary so comparisons hold byte for byte. A file that cannot be opened reads as an
// empty string, so an equality check alone cannot tell a missing file from an empty one.
std::string ReadFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The unnamed stream closes at the end of the statement, so a store
// opened on the next line sees the bytes.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

std::vector<fs::path> CorruptCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("preferences.db.corrupt-"))
            found.push_back(entry.path());
    // A moved log shares its database's new name plus "-wal" and matches the prefix too. Sorting
    // puts the shorter name first, so callers find the database file at the front.
    std::sort(found.begin(), found.end());
    return found;
}

// ---- What every store must do, the double as much as the real one ----

struct StoreKind {
    // Becomes the last part of the test's name, where GoogleTest accepts just letters, digits and
    // underscores.
    std::string name;
    std::function<std::unique_ptr<IPreferenceStore>(const fs::path& folder)> open;
    // What the next run would find: the flushed state only.
    std::function<void(std::unique_ptr<IPreferenceStore>& store, const fs::path& folder)> reopen;
};

// Runs each rule below once per StoreKind. Reopen passes the pointer by reference, since a kind
// may either replace the store or change it in place.
class PreferenceSemantics : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().open(folder.path); }
    void Reopen() { GetParam().reopen(store, folder.path); }

    // Declared before the store and so destroyed after it: the database is closed before the
    // folder object goes.
    TempFolder folder;
    std::unique_ptr<IPreferenceStore> store;
};

TEST_P(PreferenceSemantics, AbsentKeysReadEmptyAndHasKeyTellsThemFromEmptyValues) {
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_FALSE(store->HasKey("missing"));
    store->SetString("blank", "");
    EXPECT_TRUE(store->HasKey("blank"));
    EXPECT_EQ(store->GetString("blank"), "");
    ASSERT_TRUE(store->Flush());
    Reopen();
    EXPECT_TRUE(store->HasKey("blank")) << "an empty value is stored, not taken for a delete";
}

TEST_P(PreferenceSemantics, SetOverwritesDeleteRemovesDeleteAllClears) {
    store->SetString("a", "1");
    store->SetString("b", "2");
    store->SetString("a", "one");
    EXPECT_EQ(store->GetString("a"), "one");
    store->DeleteKey("a");
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("b"), "2");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    store->SetString("c", "3");
    EXPECT_EQ(store->GetString("c"), "3");
}

TEST_P(PreferenceSemantics, FlushedChangesSurviveAReopenAndUnflushedOnesDoNot) {
    store->SetString("kept", "1");
    store->SetString("deleted later", "2");
    store->SetString("gone", "x");
    // Set and deleted within one flush, so the key must not reach the stored state.
    store->DeleteKey("gone");
    ASSERT_TRUE(store->Flush());

    store->SetString("kept", "changed");
    store->DeleteKey("deleted later");
    store->SetString("new", "3");
    // Drops three kinds of unflushed change at once: an overwrite, a delete and a new key. Each
    // must fall back to what the flush above stored.
    Reopen();
    EXPECT_EQ(store->GetString("kept"), "1");
    EXPECT_EQ(store->GetString("deleted later"), "2");
    EXPECT_FALSE(store->HasKey("new"));
    EXPECT_FALSE(store->HasKey("gone"));

    store->DeleteAll();
    Reopen();
    EXPECT_EQ(store->GetString("kept"), "1") << "an unflushed delete-all is lost too";

    // Delete-all and the writes after it in one flush: the writes must come out on top.
    store->SetString("before", "b");
    store->DeleteAll();
    store->SetString("after", "a");
    // The last step on a key wins: "after" is set to "a", deleted and set to "again", so the flush
    // has to store "again".
    store->DeleteKey("after");
    store->SetString("after", "again");
    ASSERT_TRUE(store->Flush());
    Reopen();
    EXPECT_FALSE(store->HasKey("kept"));
    EXPECT_FALSE(store->HasKey("before"));
    EXPECT_EQ(store->GetString("after"), "again");
}

TEST_P(PreferenceSemantics, AwkwardKeysAndValuesRoundTrip) {
    std::string everyByte;
    // Bytes 1 to 255, which together are not valid UTF-8, so a store must not re-encode text. The
    // zero byte is left out and not covered here.
    for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    // Quotes, semicolons and parameter marks would break or change SQL put together from text, as
    // would a key that reads like a statement. The long value is 1,048,576 + 3 bytes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"quote'", "it's \"quoted\""},
        {"semi;colon", "a;b;c;"},
        {"'); DROP TABLE preferences; --", "x'); DELETE FROM preferences; --"},
        {"?1", "?2 :name @p $v"},
        {"lines", "one\ntwo\r\nthree\ttab"},
        {"unicode ключ 鍵", "värde 値 🙂"},
        {everyByte, everyByte},
        {"", "empty key"},
        {"long", std::string(1 << 20, 'L') + "end"},
        {"json", R"({"gold": 12, "items": ["a;b", "c'd"]})"},
    };
    for (const auto& [key, value] : cases) store->SetString(key, value);
    ASSERT_TRUE(store->Flush());
    Reopen();
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetString(key), value) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStores, PreferenceSemantics,
    ::testing::Values(StoreKind{"Memory",
                                [](const fs::path&) { return std::make_unique<MemoryPreferenceStore>(); },
                                [](std::unique_ptr<IPreferenceStore>& store, const fs::path&) {
                                    static_cast<MemoryPreferenceStore&>(*store).DiscardUnflushed();
                                }},
                      StoreKind{"Sqlite",
                                [](const fs::path& folder) {
                                    return std::make_unique<SqlitePreferenceStore>(
                                        SqlitePreferenceStore::DefaultFileIn(folder));
                                },
                                [](std::unique_ptr<IPreferenceStore>& store, const fs::path& folder) {
                                    // Closes the old connection first. Assigning the new store
                                    // directly would build it while the old one still had the file
                                    // open.
                                    store.reset();
                                    store = std::make_unique<SqlitePreferenceStore>(
                                        SqlitePreferenceStore::DefaultFileIn(folder));
                                }}),
    [](const auto& info) { return info.param.name; });

// ---- The SQLite store's file ----

class PreferenceSqliteTest : public ::testing::Test {
protected:
    fs::path File() const { return SqlitePreferenceStore::DefaultFileIn(folder.path); }
    TempFolder folder;
};

TEST_F(PreferenceSqliteTest, TheFileIsAWalDatabaseWithOneKeyValueTable) {
    {
        SqlitePreferenceStore store(File());
        ASSERT_TRUE(store.IsPersistent());
        store.SetString("gold", "12");
        store.SetString("gems", "3");
        EXPECT_EQ(store.PendingCount(), 2u);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.PendingCount(), 0u);
        // Left pending when the store is destroyed. The row list below has gems and gold alone, so
        // closing does not flush.
        store.SetString("unflushed", "x");
    }
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Joins each row's columns with "|" and gives the rows as text. An SQL error is not reported
    // but yields no rows, so the comparison fails.
    auto query = [&](const char* sql) {
        std::vector<std::string> rows;
        // SQLite's callback is a plain C function, so the lambda captures nothing and reaches the
        // rows through the void pointer. Returning 0 asks for the next row.
        sqlite3_exec(
            database, sql,
            [](void* out, int columns, char** values, char**) {
                std::string row;
                for (int i = 0; i < columns; ++i)
                    row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                static_cast<std::vector<std::string>*>(out)->push_back(row);
                return 0;
            },
            &rows, nullptr);
        return rows;
    };
    EXPECT_EQ(query("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // The third column is the place in the primary key: 1 for key, 0 for value, which is not part
    // of it.
    EXPECT_EQ(query("SELECT name, type, pk FROM pragma_table_info('preferences') ORDER BY cid"),
              (std::vector<std::string>{"key|TEXT|1", "value|TEXT|0"}));
    EXPECT_EQ(query("SELECT key, value FROM preferences ORDER BY key"),
              (std::vector<std::string>{"gems|3", "gold|12"}));
    sqlite3_close(database);
}

struct Damage {
    std::string name;
    // Spoils the closed database file; returns the bytes the moved-aside copy must hold.
    std::function<std::string(const fs::path& file)> apply;
};

class PreferenceDamagedFileTest : public PreferenceSqliteTest,
                                  public ::testing::WithParamInterface<Damage> {};

TEST_P(PreferenceDamagedFileTest, IsMovedAsideWithAnErrorAndAFreshStoreWorks) {
    {
        SqlitePreferenceStore store(File());
        // Enough rows that the table spans many pages past the header.
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(store.Flush());
    }
    // Spoils the file after the store above has closed it, so no open connection can write over
    // the damage.
    const std::string spoiled = GetParam().apply(File());

    // Covers the stores opened from here on, so the count of one at the end means the damaged open
    // logged a single error and the reopen none.
    LogCapture log;
    {
        SqlitePreferenceStore store(File());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"))
            << ::testing::PrintToString(log.Messages(LogLevel::Error));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "started a fresh one"));
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("key0"));
        store.SetString("after", "works");
        EXPECT_TRUE(store.Flush());
    }
    const auto copies = CorruptCopies(folder.path);
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(ReadFile(copies.front()), spoiled) << "the damaged file is kept, byte for byte";
    SqlitePreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetString("after"), "works");
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u) << "the fresh file opens cleanly";
}

INSTANTIATE_TEST_SUITE_P(PreferenceStores, PreferenceDamagedFileTest,
                         ::testing::Values(Damage{"RandomBytesOverTheWholeFile",
                                                  [](const fs::path& file) {
                                                      auto bytes = RandomBytes(fs::file_size(file), 7);
                                                      WriteFile(file, bytes);
                                                      return bytes;
                                                  }},
                                           Damage{"RandomBytesOverThePagesAfterTheHeader",
                                                  [](const fs::path& file) {
                                                      auto bytes = ReadFile(file);
                                                      // 4096 is SQLite's default page size. The first
                                                      // page, with the header and the table list, stays
                                                      // whole, so the file still looks like a database and
                                                      // the damage shows on reading further in. The 400
                                                      // values of 200 bytes make 80,000 bytes, so some 20
                                                      // pages turn to noise.
                                                      const std::size_t pageBytes = 4096;
                                                      auto noise = RandomBytes(bytes.size() - pageBytes, 11);
                                                      bytes.replace(pageBytes, noise.size(), noise);
                                                      WriteFile(file, bytes);
                                                      return bytes;
                                                  }},
                                           Damage{"TruncatedToAQuarter",
                                                  [](const fs::path& file) {
                                                      // Keeps the header, which still tells of the full
                                                      // length, while three quarters of the bytes are
                                                      // gone. Content and size are both read before the
                                                      // file is overwritten.
                                                      auto bytes =
                                                          ReadFile(file).substr(0, fs::file_size(file) / 4);
                                                      WriteFile(file, bytes);
                                                      return bytes;
                                                  }}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PreferenceSqliteTest, TheWriteAheadLogMovesAsideWithItsFileUntouched) {
    // A killed game's files: rows in the database file and newer ones still only in the -wal file.
    const fs::path source = folder.path / "source.db";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &writer), SQLITE_OK);
    // Turns off automatic checkpoints, so that rows stay in the log until the script asks for them
    // to be moved.
    std::string sql =
        "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;";
    for (int i = 0; i < 300; ++i)
        sql += fmt::format("INSERT INTO preferences VALUES ('old{}', '{}');", i, std::string(200, 'o'));
    // Moves the 300 old rows into the database file and empties the log. The 20 rows inserted
    // afterwards are in the log alone.
    sql += "PRAGMA wal_checkpoint(TRUNCATE);";
    for (int i = 0; i < 20; ++i) sql += fmt::format("INSERT INTO preferences VALUES ('new{}', 'n');", i);
    ASSERT_EQ(sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Copied while the writer is still open: closing the last connection would checkpoint the log
    // into the database and delete it.
    fs::copy_file(source, File());
    fs::copy_file(fs::path(source.string() + "-wal"), fs::path(File().string() + "-wal"));
    sqlite3_close(writer);

    std::string spoiled = ReadFile(File());
    const std::size_t pageBytes = 4096;
    spoiled.replace(pageBytes, spoiled.size() - pageBytes, RandomBytes(spoiled.size() - pageBytes, 3));
    WriteFile(File(), spoiled);
    const std::string wal = ReadFile(fs::path(File().string() + "-wal"));
    ASSERT_FALSE(wal.empty());

    LogCapture log;
    SqlitePreferenceStore store(File());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
    const auto copies = CorruptCopies(folder.path);
    ASSERT_FALSE(copies.empty());
    // The log has to take the copy's new name plus "-wal", since SQLite finds a log by the name of
    // its database.
    const fs::path walCopy = copies[0].string() + "-wal";
    EXPECT_EQ(ReadFile(copies[0]), spoiled) << "not checkpointed into on the way out";
    ASSERT_TRUE(fs::exists(walCopy));
    EXPECT_EQ(ReadFile(walCopy), wal);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("new0")) << "the old log is not replayed into the fresh file";
}

TEST_F(PreferenceSqliteTest, ASecondDamageInTheSameSecondGetsItsOwnName) {
    // The round is also the seed, so the two damaged files differ. The rounds usually fall within
    // one second; a name made from the time alone would then be the same twice, and the two copies
    // could not both be kept.
    for (unsigned round = 0; round < 2; ++round) {
        WriteFile(File(), RandomBytes(4096, round));
        LogCapture log;
        SqlitePreferenceStore store(File());
        EXPECT_TRUE(store.IsPersistent());
    }
    EXPECT_EQ(CorruptCopies(folder.path).size(), 2u);
}

struct Unusable {
    std::string name;
    std::function<fs::path(const fs::path& folder)> file;
};

class PreferenceUnusableFileTest : public PreferenceSqliteTest,
                                   public ::testing::WithParamInterface<Unusable> {};

// A store that cannot have a file still serves the session: sets, reads and DeleteAll work in
// memory, and the constructor neither throws nor leaves an unusable object.
TEST_P(PreferenceUnusableFileTest, LogsAndKeepsWorkingInMemory) {
    LogCapture log;
    SqlitePreferenceStore store(GetParam().file(folder.path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory for this run"))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
    EXPECT_FALSE(store.IsPersistent());
    store.SetString("gold", "5");
    EXPECT_EQ(store.GetString("gold"), "5");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("gold"));
    EXPECT_FALSE(store.Flush()) << "nothing reached the disk, and the caller is told so";
}

INSTANTIATE_TEST_SUITE_P(PreferenceStores, PreferenceUnusableFileTest,
                         ::testing::Values(Unusable{"NoFolder", [](const fs::path&) { return fs::path(); }},
                                           // Root can write anywhere, so a file where the folder should be
                                           // is the unwritable folder every user has.
                                           Unusable{"AFileWhereTheFolderShouldBe",
                                                    [](const fs::path& folder) {
                                                        WriteFile(folder / "data", "not a folder");
                                                        return folder / "data" / "preferences.db";
                                                    }}),
                         [](const auto& info) { return info.param.name; });

// ---- Files that cannot be read now, which must stay exactly where they are ----

std::vector<fs::path> AsideCopies(const fs::path& folder) {
    // Finds files moved aside for one of three reasons. The tag is searched for anywhere in the
    // name, because a log moved on its own has "-wal" before it, as in
    // "preferences.db-wal.foreign-".
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        if (name.ends_with("-shm")) continue;  // the index SQLite rebuilds; moved along, never compared
        if (name.find(".corrupt-") != std::string::npos || name.find(".empty-") != std::string::npos ||
            name.find(".foreign-") != std::string::npos)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Fails one step of the first open only, so a fresh file started after a move aside opens cleanly.
SqlitePreferenceStore::StepFailure FailFirst(const std::string& step, int code) {
    // Shared through a pointer because std::function copies its target: each copy must see that
    // the failure was used up. It also lets the lambda, whose captures are const, change the flag.
    auto used = std::make_shared<bool>(false);
    return [step, code, used](std::string_view at) {
        if (at != step || *used) return SQLITE_OK;
        *used = true;
        return code;
    };
}

struct OpenFailure {
    std::string name;
    std::string step;
    int code;
    bool movedAside;  // only SQLite's verdict on the bytes moves a file
};

class PreferenceOpenFailureTest : public PreferenceSqliteTest,
                                  public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(PreferenceOpenFailureTest, MovesAsideOnlyWhatSqliteCallsDamaged) {
    {
        SqlitePreferenceStore store(File());
        store.SetString("progress", "kept");
        ASSERT_TRUE(store.Flush());
    }
    const std::string before = ReadFile(File());
    LogCapture log;
    {
        SqlitePreferenceStore store(File(), FailFirst(GetParam().step, GetParam().code));
        if (GetParam().movedAside) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
            EXPECT_TRUE(store.IsPersistent());
            ASSERT_EQ(AsideCopies(folder.path).size(), 1u);
            EXPECT_EQ(ReadFile(AsideCopies(folder.path).front()), before);
            EXPECT_EQ(store.MovedAsideTo(), AsideCopies(folder.path).front());
            // The original path now holds a fresh file, so the checks below, which expect the old
            // bytes there, do not apply.
            return;
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, "it is left as it is"))
            << ::testing::PrintToString(log.Messages(LogLevel::Error));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.MovedAsideTo().empty());
        EXPECT_EQ(store.GetString("progress"), "kept") << "the intact save is read, not shown as a new game";
        // Accepted into memory but not stored: the flush has to say so, and the later store must
        // still find "kept".
        store.SetString("progress", "lost with the session");
        EXPECT_FALSE(store.Flush());
    }
    // Checked after the store is closed, so writes made on closing would be caught as well.
    EXPECT_TRUE(AsideCopies(folder.path).empty());
    EXPECT_EQ(ReadFile(File()), before) << "nothing is written over the file";
    SqlitePreferenceStore later(File());
    EXPECT_EQ(later.GetString("progress"), "kept") << "the next start finds the save whole";
}

// The code decides, not the step. At "check", SQLITE_IOERR_SHMSIZE leaves the file in place while
// SQLITE_CORRUPT moves it; at "open", SQLITE_CANTOPEN and SQLITE_PERM leave it while SQLITE_NOTADB
// moves it.
INSTANTIATE_TEST_SUITE_P(PreferenceStores, PreferenceOpenFailureTest,
                         ::testing::Values(OpenFailure{"SharedMemoryCannotGrow", "check",
                                                       SQLITE_IOERR_SHMSIZE, false},
                                           OpenFailure{"CannotOpen", "open", SQLITE_CANTOPEN, false},
                                           OpenFailure{"NoPermission", "open", SQLITE_PERM, false},
                                           OpenFailure{"DiskFullWhileSettingUp", "table", SQLITE_FULL, false},
                                           OpenFailure{"ReadError", "read", SQLITE_IOERR_READ, false},
                                           OpenFailure{"ReportedCorrupt", "check", SQLITE_CORRUPT, true},
                                           OpenFailure{"ReportedNotADatabase", "open", SQLITE_NOTADB, true}),
                         [](const auto& info) { return info.param.name; });

// A read-only folder or a nearly full disk: the store cannot switch to its log, and a reader cannot
// set up the log's shared index either; the main file still holds the save.
TEST_F(PreferenceSqliteTest, AFileNoReaderCanIndexIsStillReadFromItsMainFile) {
    {
        SqlitePreferenceStore store(File());
        store.SetString("progress", "kept");
        ASSERT_TRUE(store.Flush());
    }
    const std::string before = ReadFile(File());
    auto readerFailed = std::make_shared<bool>(false);
    auto failures = [readerFailed](std::string_view step) {
        // The switch to the log fails each time it is tried, so the store has to fall back to
        // reading.
        if (step == "wal") return SQLITE_READONLY;
        // Fails the first read-only attempt alone. The second is let through, which is the one
        // that reads the main file without the log.
        if (step == "read-only" && !*readerFailed) {
            *readerFailed = true;
            return SQLITE_READONLY_CANTINIT;
        }
        return SQLITE_OK;
    };
    LogCapture log;
    SqlitePreferenceStore store(File(), failures);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetString("progress"), "kept");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "main file only"))
        << ::testing::PrintToString(log.Messages(LogLevel::Warning));
    EXPECT_EQ(ReadFile(File()), before);
}

TEST_F(PreferenceSqliteTest, AFolderWhereTheWriteAheadLogGoesLeavesTheFileAlone) {
    {
        SqlitePreferenceStore store(File());
        store.SetString("progress", "kept");
        ASSERT_TRUE(store.Flush());
    }
    const std::string before = ReadFile(File());
    const fs::path wal = File().string() + "-wal";
    // SQLite cannot open a folder as its log, so this failure is a real one and needs no hook.
    fs::create_directory(wal);
    LogCapture log;
    {
        SqlitePreferenceStore store(File());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "it is left as it is"));
    }
    EXPECT_TRUE(AsideCopies(folder.path).empty());
    EXPECT_EQ(ReadFile(File()), before);
    fs::remove(wal);
    SqlitePreferenceStore later(File());
    EXPECT_EQ(later.GetString("progress"), "kept");
}

// A nearly full disk as the player's would be: a small file system of its own, filled to the brim.
TEST_F(PreferenceSqliteTest, ANearlyFullDiskNeverCostsTheSave) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    const fs::path mountPoint = folder.path / "small";
    fs::create_directory(mountPoint);
    const std::string command = "mount -t tmpfs -o size=512k tmpfs " + mountPoint.string() + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "this machine cannot mount a tmpfs";
    // Unmounts on each way out of the test, a failed ASSERT included. It is declared before the
    // stores, so they are destroyed first and no open file of theirs keeps the mount busy.
    struct Unmount {
        fs::path at;
        ~Unmount() {
            if (std::system(("umount " + at.string()).c_str()) != 0) ADD_FAILURE() << "umount failed";
        }
    } unmount{mountPoint};

    const fs::path file = SqlitePreferenceStore::DefaultFileIn(mountPoint);
    {
        SqlitePreferenceStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        store.SetString("progress", "kept");
        ASSERT_TRUE(store.Flush());
    }
    const std::string before = ReadFile(file);
    {
        // Fill it to the last byte.
        std::ofstream filler(mountPoint / "filler", std::ios::binary);
        // Flushing after each block makes a full disk show on the stream at once; the failed state
        // then ends the loop.
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) filler.flush();
    }
    LogCapture log;
    {
        SqlitePreferenceStore store(file);
        // Whether the store can still open for writing without free space is left open. Reading
        // the save and leaving the file unchanged are required either way.
        if (!store.IsPersistent()) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "it is left as it is"));
        }
        EXPECT_EQ(store.GetString("progress"), "kept")
            << "an intact save is read even when it cannot be written";
    }
    EXPECT_TRUE(AsideCopies(mountPoint).empty());
    EXPECT_EQ(ReadFile(file), before);
    fs::remove(mountPoint / "filler");
    SqlitePreferenceStore later(file);
    EXPECT_TRUE(later.IsPersistent());
    EXPECT_EQ(later.GetString("progress"), "kept") << "with space again, the save is all there";
}

// ---- Files that are not this store's, which are kept aside and never read into it ----

TEST_F(PreferenceSqliteTest, AnEmptyFileIsReportedAndKeptAside) {
    // SQLite takes a file of zero bytes for a new, empty database and reports no error, so the
    // store has to notice this case by itself.
    WriteFile(File(), "");
    LogCapture log;
    {
        SqlitePreferenceStore store(File());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is empty"))
            << ::testing::PrintToString(log.Messages(LogLevel::Error));
        EXPECT_TRUE(store.IsPersistent());
        ASSERT_EQ(AsideCopies(folder.path).size(), 1u);
        EXPECT_NE(AsideCopies(folder.path).front().filename().string().find(".empty-"), std::string::npos);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Preferences start empty"));
    }
    log.Clear();
    SqlitePreferenceStore again(File());
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << "the fresh file is a good one";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "lie moved aside"))
        << "an empty store beside a moved-aside file says so at every start";
}

struct ForeignFile {
    std::string name;
    const char* sql;
};

class PreferenceForeignFileTest : public PreferenceSqliteTest,
                                  public ::testing::WithParamInterface<ForeignFile> {};

TEST_P(PreferenceForeignFileTest, IsKeptAsideUntouched) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    const std::string before = ReadFile(File());

    LogCapture log;
    SqlitePreferenceStore store(File());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "another program"))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
    EXPECT_TRUE(store.IsPersistent());
    const auto aside = AsideCopies(folder.path);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(aside.front().filename().string().find(".foreign-"), std::string::npos);
    EXPECT_EQ(ReadFile(aside.front()), before) << "no table was added to the other program's file";
}

// The last case has the right table name with other columns, so a check of the name alone would
// let it through.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStores, PreferenceForeignFileTest,
    ::testing::Values(ForeignFile{"OtherTables", "CREATE TABLE scores (name TEXT, points INTEGER);"},
                      ForeignFile{"OtherApplication", "PRAGMA application_id=1234; CREATE TABLE t (x);"},
                      ForeignFile{"SameNameOtherColumns",
                                  "CREATE TABLE preferences (id INTEGER, blob BLOB);"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PreferenceSqliteTest, AWriteAheadLogOfAnotherDatabaseIsNeverReplayedIntoTheSave) {
    {
        SqlitePreferenceStore store(File());
        store.SetString("mine", "kept");
        ASSERT_TRUE(store.Flush());
    }
    // Another database's files, left as a killed program leaves them: the newest rows only in its log.
    const fs::path other = folder.path / "other.db";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(writer,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE preferences (key "
                     "TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID; INSERT INTO "
                     "preferences VALUES ('theirs', 'x');",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Read before the writer closes, since closing the last connection moves the log into its
    // database and deletes it.
    const std::string foreignLog = ReadFile(other.string() + "-wal");
    sqlite3_close(writer);
    ASSERT_FALSE(foreignLog.empty());
    WriteFile(File().string() + "-wal", foreignLog);

    LogCapture log;
    SqlitePreferenceStore store(File());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "write-ahead log of another database"))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetString("mine"), "kept");
    EXPECT_FALSE(store.HasKey("theirs"));
    const auto aside = AsideCopies(folder.path);
    ASSERT_EQ(aside.size(), 1u);
    // rfind from position 0 asks whether the name starts this way. The tag follows "-wal", so the
    // log was moved and the save itself stayed.
    EXPECT_EQ(aside.front().filename().string().rfind("preferences.db-wal.foreign-", 0), 0u);
    EXPECT_EQ(ReadFile(aside.front()), foreignLog);
}

// ---- The access point ----

TEST(PreferenceAccessPoint, DefaultsToMemoryAndTakesTheInstalledStore) {
    // An earlier test in the same process may have installed a store, so the defaults are restored
    // first.
    StaticResets::RunAll();
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&PreferenceStore::Current()), nullptr);
    PreferenceStore::Current().SetString("left over", "1");

    auto installed = std::make_unique<MemoryPreferenceStore>();
    auto* raw = installed.get();
    PreferenceStore::Set(std::move(installed));
    EXPECT_EQ(&PreferenceStore::Current(), raw);
    EXPECT_FALSE(PreferenceStore::Current().HasKey("left over"));

    PreferenceStore::Set(nullptr);
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&PreferenceStore::Current()), nullptr) << "never null";
    PreferenceStore::Current().SetString("left over", "1");
    StaticResets::RunAll();
    EXPECT_FALSE(PreferenceStore::Current().HasKey("left over")) << "a reset starts from an empty store";
}

// ---- Killed in the middle of flushing ----

// Runs the crash child on the folder with its stdout on a pipe.
class CrashChild {
public:
    CrashChild(const fs::path& folder, int keys, std::size_t bigValueBytes) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout becomes the pipe's write end; its two original descriptors are then
        // closed, as stdout is all it needs.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<std::string> args = {PREFERENCE_CRASH_CHILD, folder.string(), std::to_string(keys),
                                         std::to_string(bigValueBytes)};
        // posix_spawn wants a null-terminated array of mutable char pointers. These point into
        // args, which has to stay alive and unchanged until the call returns.
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to close its copy of the write end, or read would block for ever instead
        // of reporting the end once the child is dead.
        close(fds[1]);
        output = fds[0];
        if (failed != 0) throw std::runtime_error("cannot start " + args[0]);
    }
    ~CrashChild() {
        // Kill sets pid to -1 after reaping, so a process is not signalled or waited for twice;
        // this branch is for tests that leave early.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(output);
    }

    // Blocks until the child reported this many flushes; false when it ended first.
    bool WaitForFlushes(long count) {
        while (lastFlushed < count)
            if (!ReadSome()) return false;
        return true;
    }
    // Kills the child and reads what it reported before it died; returns its wait status.
    int Kill() {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        // What the child wrote before it died is still in the pipe. Reading to the end keeps
        // LastFlushed from lagging behind the child's last report.
        while (ReadSome()) {
        }
        return status;
    }
    long LastFlushed() const { return lastFlushed; }

private:
    // Blocks until the pipe has something. Zero bytes mean that the writer is gone, a negative
    // count an error; both end the reading.
    bool ReadSome() {
        char buffer[4096];
        ssize_t got = read(output, buffer, sizeof buffer);
        if (got <= 0) return false;
        pendingText.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pendingText.find('\n')) != std::string::npos;) {
            lastFlushed = std::stol(pendingText.substr(0, end));
            pendingText.erase(0, end + 1);
        }
        return true;
    }

    pid_t pid = -1;
    int output = -1;
    std::string pendingText;
    long lastFlushed = 0;
};

TEST(PreferenceCrash, AKilledFlushLeavesAWholeGenerationNoOlderThanTheLastReported) {
    constexpr int keys = 10;
    constexpr std::size_t bigValueBytes = 256 * 1024;  // spans many pages, so kills land mid-write
    TempFolder folder;
    // A new seed each run varies where the kills land; the trace prints it with a failure so that
    // the same choices can be made again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    // The same folder every round, so each child also starts from a file a killed child left.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        long reported = 0;
        {
            CrashChild child(folder.path, keys, bigValueBytes);
            ASSERT_TRUE(child.WaitForFlushes(std::uniform_int_distribution<long>(2, 40)(random)))
                << "the child ended on its own";
            // Up to 20 milliseconds more, so the kill falls at no fixed point of a flush.
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20'000)(random)));
            // A child that ended by itself has a different status, and the round would then not
            // have tested a kill.
            int status = child.Kill();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
            reported = child.LastFlushed();
        }

        LogCapture log;
        SqlitePreferenceStore store(SqlitePreferenceStore::DefaultFileIn(folder.path));
        EXPECT_TRUE(log.Messages(LogLevel::Error).empty())
            << ::testing::PrintToString(log.Messages(LogLevel::Error));
        // The child is expected to store the same number under k0 to k9 in each flush, so
        // different numbers would mean that half a flush had become visible.
        const std::string generation = store.GetString("k0");
        ASSERT_FALSE(generation.empty());
        for (int key = 1; key < keys; ++key)
            EXPECT_EQ(store.GetString("k" + std::to_string(key)), generation) << key;
        const std::string big = store.GetString("big");
        EXPECT_EQ(big.substr(0, big.find(':')), generation);
        // Compared inside EXPECT_TRUE so a failure prints the size and not a quarter of a megabyte
        // of text.
        EXPECT_TRUE(big == generation + ":" + std::string(bigValueBytes, 'x')) << big.size() << " bytes";
        const long found = std::stol(generation);
        EXPECT_GE(found, reported) << "a flush that returned was lost";
        // If 17 was the last report, 17 and 18 pass: the child may be killed after committing 18
        // and before printing it. 16 would be a lost flush, and 19 cannot be there, since 18 would
        // have been reported first.
        EXPECT_LE(found, reported + 1)
            << "at most the one flush between its commit and its report is unreported";
        // The next round starts from this same folder, so a failure would likely repeat and hide
        // where it began.
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
