// The run as the system around it sees it: a second game on the same saves, signals that end the
// run, a clock flag that cannot be believed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/DataFolderLock.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::RunGame;
using testing_support::RunGameWithSummary;
using testing_support::RunningGame;

namespace {

namespace fs = std::filesystem;

// The test itself holds the lock and so plays the part of the first game; the launched run is the
// second one. Both must name the same folder for the two to meet.
TEST(OneGame, ASecondGameOnTheSameSavesSaysSoAndWritesNothing) {
    auto folder = FreshWorkFolder("second-game");
    engine::DataFolderLock::Result result;
    std::string problem;
    auto held = engine::DataFolderLock::TryAcquire(folder, result, problem);
    ASSERT_EQ(result, engine::DataFolderLock::Result::Acquired) << problem;

    // The summary path lies outside the save folder, and a null summary is taken as the sign that
    // the run was turned away before it could write one.
    auto [second, summary] =
        RunGameWithSummary({"--headless", "--frames", "30", "--data-dir", folder.string()},
                           folder.parent_path() / "second-game-summary.json");
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;
    EXPECT_FALSE(fs::exists(folder / "preferences.db")) << "nothing was written beside the running game";
    EXPECT_TRUE(summary.is_null()) << "it never started: " << summary.dump();

    // The handle owns the lock, so it has to go before the next run, which would otherwise be
    // refused like the one above.
    held.reset();
    auto later = RunGame({"--headless", "--frames", "3", "--data-dir", folder.string()});
    EXPECT_EQ(later.exitCode, 0) << later.output << "a lock is let go with its holder";
}

TEST(OneGame, TheLockIsHeldForTheRunAndLetGoByAProcessThatDies) {
    auto folder = FreshWorkFolder("lock-held");
    engine::DataFolderLock::Result result;
    std::string problem;
    auto first = engine::DataFolderLock::TryAcquire(folder, result, problem);
    ASSERT_EQ(result, engine::DataFolderLock::Result::Acquired);
    // This attempt comes from the process that already holds the lock, so the refusal must not
    // depend on the holder being another process. The null handle and the result, overwritten by
    // each call, have to agree.
    EXPECT_EQ(engine::DataFolderLock::TryAcquire(folder, result, problem), nullptr);
    EXPECT_EQ(result, engine::DataFolderLock::Result::HeldElsewhere);
    first.reset();

    // A killed game's lock goes with it.
    {
        RunningGame game({"--headless", "--frames", "100000000", "--data-dir", folder.string()});
        // Waits up to 200 x 25 ms = 5 s for the database, which serves as the sign that the game
        // is far enough along to hold the lock.
        for (int wait = 0; wait < 200 && !fs::exists(folder / "preferences.db"); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        EXPECT_EQ(engine::DataFolderLock::TryAcquire(folder, result, problem), nullptr);
        // SIGKILL cannot be caught, so no code of the game gets to release the lock; the system
        // has to. Waiting for the process to end comes before the last attempt, which could
        // otherwise meet a lock still held.
        kill(game.Pid(), SIGKILL);
        game.Wait();
    }
    EXPECT_NE(engine::DataFolderLock::TryAcquire(folder, result, problem), nullptr);
}

// A lock file the game cannot open (here a folder in its place) proves nothing about other games on
// the same saves: the run plays what is saved and writes none of it back.
TEST(OneGame, ALockThatCannotBeUsedRunsInMemoryAndSaysSo) {
    auto folder = FreshWorkFolder("unusable-lock");
    // A short normal run first leaves a valid database and a lock file to work on.
    ASSERT_EQ(RunGame({"--headless", "--frames", "3", "--data-dir", folder.string()}).exitCode, 0);
    const fs::path database = folder / "preferences.db";
    {
        // The inner scope closes the store before the time and size are recorded, so its own
        // closing writes cannot be mistaken for the game's. One level 2 item in slot 5 is unlike a
        // new game's board, which shows later that the save was read and not replaced by defaults.
        engine::SqlitePreferenceStore store(database);
        store.SetString("MergeItemInfosSaveKey", R"([{"level":2,"type":1,"slotId":5}])");
        ASSERT_TRUE(store.Flush());
    }
    const auto before = fs::last_write_time(database);
    const auto size = fs::file_size(database);
    // The file has to go first, since a folder cannot be created over an existing file of the same
    // name.
    fs::remove(folder / engine::DataFolderLock::FileName);
    fs::create_directory(folder / engine::DataFolderLock::FileName);

    // At 1/60 s a frame, 200 frames are about 3.3 s, well short of the 60 s spawn countdown, so
    // the board should still hold its single item.
    auto [run, summary] = RunGameWithSummary({"--headless", "--frames", "200", "--data-dir", folder.string()},
                                             folder.parent_path() / "unusable-lock-second.json");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("runs in memory"), std::string::npos) << run.output;
    EXPECT_EQ(testing_support::BoardOf(summary), "5 Wood 2") << "the save was read";
    EXPECT_EQ(fs::last_write_time(database), before) << "and nothing written over it";
    EXPECT_EQ(fs::file_size(database), size);
    // SQLite in write-ahead mode puts changes in this side file first, so an unchanged database
    // alone would not prove that nothing was written. A missing or empty file both pass.
    EXPECT_FALSE(fs::exists(folder / "preferences.db-wal") &&
                 fs::file_size(folder / "preferences.db-wal") > 0);
}

TEST(UnusableSave, IsLeftAsItWasWhileTheGameRunsWithoutKeepingProgress) {
    auto folder = FreshWorkFolder("unusable-save");
    ASSERT_EQ(RunGame({"--headless", "--frames", "3", "--data-dir", folder.string()}).exitCode, 0);
    const fs::path database = folder / "preferences.db";
    const auto before = fs::last_write_time(database);
    const auto size = fs::file_size(database);
    fs::create_directory(folder / "preferences.db-wal");  // what SQLite cannot open beside it

    auto run = RunGame({"--headless", "--frames", "30", "--data-dir", folder.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("it is left as it is"), std::string::npos) << run.output;
    EXPECT_EQ(fs::last_write_time(database), before);
    EXPECT_EQ(fs::file_size(database), size);
    // A file with this word in its name would mean the save had been set aside as damaged, though
    // only its side file is blocked.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

// The name becomes part of both the test's name and its folder, so it must be unique and made of
// characters that GoogleTest accepts.
struct QuitSignal {
    std::string name;
    int number;
    bool window;
};

class QuitSignalTest : public ::testing::TestWithParam<QuitSignal> {};

TEST_P(QuitSignalTest, EndsTheRunWithTheQuitSave) {
    auto folder = FreshWorkFolder("signal-" + GetParam().name);
    std::vector<std::string> arguments = {"--frames", "100000000", "--data-dir", folder.string()};
    // The flag goes in at the front, which keeps each option next to its value; without it the run
    // opens a window.
    if (!GetParam().window) arguments.insert(arguments.begin(), "--headless");
    RunningGame game(arguments);
    // The store opens after the handlers are in, so from then on a signal is a quit.
    const fs::path database = folder / "preferences.db";
    for (int wait = 0; wait < 400 && !fs::exists(database); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(fs::exists(database));
    // The database file can exist before loading is done, so the run gets a little longer to reach
    // play.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(game.Pid(), GetParam().number);
    auto run = game.Wait();
    EXPECT_EQ(run.exitCode, 0) << run.output;

    // Read after the process has ended, when its last writes are finished.
    engine::SqlitePreferenceStore saved(database);
    EXPECT_FALSE(saved.GetString("MergeItemInfosSaveKey").empty()) << "the board was saved on the way out";
    EXPECT_FALSE(saved.GetString("IdleDateTimeSaveKey").empty()) << "and the time of the quit";
}

INSTANTIATE_TEST_SUITE_P(
    Run, QuitSignalTest,
    ::testing::Values(QuitSignal{"TermHeadless", SIGTERM, false}, QuitSignal{"IntHeadless", SIGINT, false},
                      QuitSignal{"HupHeadless", SIGHUP, false}, QuitSignal{"Usr1Headless", SIGUSR1, false},
                      QuitSignal{"TermWindow", SIGTERM, true}, QuitSignal{"HupWindow", SIGHUP, true},
                      QuitSignal{"Usr1Window", SIGUSR1, true}),
    [](const auto& info) { return info.param.name; });

// A broken pipe is no reason to end the game, and SIGQUIT, asked for when a game hangs, ends it at
// once as it ends any program.
TEST(OtherSignals, ABrokenPipeIsIgnoredAndSigquitKeepsItsDefault) {
    auto folder = FreshWorkFolder("other-signals");
    const fs::path database = folder / "preferences.db";
    {
        RunningGame game({"--headless", "--frames", "100000000", "--data-dir", folder.string()});
        for (int wait = 0; wait < 400 && !fs::exists(database); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_TRUE(fs::exists(database));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Had this signal ended the game, the exit code would be nonzero despite the later
        // SIGTERM. The pause between them gives it time to act first.
        kill(game.Pid(), SIGPIPE);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(game.Pid(), SIGTERM);
        auto run = game.Wait();
        EXPECT_EQ(run.exitCode, 0) << "SIGPIPE left the game running until SIGTERM: " << run.output;
    }
    RunningGame game({"--headless", "--frames", "100000000", "--data-dir", folder.string()});
    // The database is left from the first run, so its presence says nothing about this one; a
    // fixed wait takes the place of polling.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    kill(game.Pid(), SIGQUIT);
    // Death by a signal is reported the way a shell does, as 128 plus its number: 131 for
    // SIGQUIT's 3 on Linux.
    EXPECT_EQ(game.Wait().exitCode, 128 + SIGQUIT);
}

TEST(ClockFlag, RefusesDatesThatDoNotExistOrThatTheClockCannotHold) {
    auto folder = FreshWorkFolder("clock-flag");
    // One day missing from the calendar, one year out of range and one impossible hour. Signed
    // 64-bit nanoseconds counted from 1970 run out on 11 April 2262, so 2300 does not fit, while
    // the date accepted below falls just inside.
    for (const char* text : {"2031-02-30 10:00:00", "2300-01-01 00:00:00", "2024-06-01 25:00:00"}) {
        auto run = RunGame({"--headless", "--frames", "2", "--data-dir", folder.string(), "--clock", text});
        EXPECT_NE(run.exitCode, 0) << text;
        EXPECT_NE(run.output.find("YYYY-MM-DD HH:MM:SS"), std::string::npos) << run.output;
    }
    // Checked before the accepted run, which uses the same folder and may create the database.
    EXPECT_FALSE(fs::exists(folder / "preferences.db")) << "refused before anything ran";
    auto fine = RunGame(
        {"--headless", "--frames", "2", "--data-dir", folder.string(), "--clock", "2262-04-01 00:00:00"});
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
}

}  // namespace
