// The game in a window on an X server of its own, so a test can take the server away or look at
// where the window opens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/support/GameProcess.h"
#include "tests/support/OwnXServer.h"

using testing_support::FreshWorkFolder;
using testing_support::OwnXServer;
using testing_support::RunningGame;

namespace {

namespace fs = std::filesystem;

TEST(WindowSystem, LosingTheConnectionEndsTheRunWithTheQuitSave) {
    OwnXServer server;
    if (!server.Running()) GTEST_SKIP() << "no Xvfb on this machine";
    auto folder = FreshWorkFolder("x-connection-lost");
    const fs::path database = folder / "preferences.db";
    // The frame count is far more than the run can reach, so the game ends either by noticing the
    // lost server or by the watchdog's kill; exit code 0 and the message tell the two apart.
    RunningGame game({"--frames", "100000000", "--data-dir", folder.string()});
    for (int wait = 0; wait < 400 && !fs::exists(database); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(fs::exists(database));
    // The file existing says only that the store was opened, so the game gets 1.5 s more of play
    // before the server goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    server.Stop();
    // A game that hangs instead of ending is stopped, and fails the test.
    const int pid = game.Pid();
    std::atomic<bool> ended{false};
    std::thread watchdog([&] {
        // 600 naps of 50 ms give the game 30 s; the short nap also keeps the join below from
        // waiting much longer than 50 ms once the game has ended.
        for (int wait = 0; wait < 600 && !ended; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!ended) kill(pid, SIGKILL);
    });
    auto run = game.Wait();
    ended = true;
    watchdog.join();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("connection to the window system"), std::string::npos) << run.output;

    // Opened only after the game has exited, so the keys read are what it left on disk.
    engine::SqlitePreferenceStore saved(database);
    EXPECT_FALSE(saved.GetString("MergeItemInfosSaveKey").empty()) << "the board was saved on the way out";
    EXPECT_FALSE(saved.GetString("IdleDateTimeSaveKey").empty()) << "and the time of the quit";
}

// A window manager that frames its windows with a title bar, in the server's display; false when the
// machine has none.
bool StartWindowManager(pid_t& manager) {
    if (access("/usr/bin/openbox", X_OK) != 0) return false;
    manager = fork();
    if (manager == 0) {
        execl("/usr/bin/openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit ends the child without running the exit handlers or
        // flushing the output buffers copied from the test process.
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    return true;
}

TEST(WindowSystem, AWindowReopensWhereItWas) {
    OwnXServer server;
    if (!server.Running()) GTEST_SKIP() << "no Xvfb on this machine";
    pid_t manager = -1;
    if (!StartWindowManager(manager)) GTEST_SKIP() << "no window manager on this machine";
    auto folder = FreshWorkFolder("window-placement");
    const fs::path placement = folder / "window.json";
    std::vector<nlohmann::json> places;
    // All three runs share one folder, so each later start can open from the window.json the one
    // before left. Comparing with the first place shows a drift that adds up, such as a title
    // bar's height per start.
    for (int start = 0; start < 3; ++start) {
        auto run = testing_support::RunGame(
            {"--frames", "20", "--screen", "360x600", "--data-dir", folder.string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(placement);
        // With exceptions off, a missing or broken file parses to a discarded value, which is not
        // an object.
        places.push_back(nlohmann::json::parse(in, nullptr, false));
    }
    kill(manager, SIGTERM);
    waitpid(manager, nullptr, 0);
    ASSERT_TRUE(places.front().is_object());
    for (const auto& place : places) {
        EXPECT_EQ(place["x"], places.front()["x"]) << place.dump();
        EXPECT_EQ(place["y"], places.front()["y"]) << place.dump() << ": the window crept";
    }
}

}  // namespace
