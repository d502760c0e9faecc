// The tester's overlay as a tester meets it: it steps aside while the game's own dialog is up, and in
// a real window its name field takes what is typed on the keyboard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "tests/support/GameProcess.h"
#include "tests/support/OwnXServer.h"

using testing_support::FreshWorkFolder;
using testing_support::OwnXServer;
using testing_support::RunGame;
using testing_support::RunningGame;
using testing_support::Terms;

namespace {

namespace fs = std::filesystem;

// The colour at a pixel counted from the top left of a 540x960 screenshot.
engine::Color PixelOf(const fs::path& picture, int x, int yFromTop) {
    auto texture = engine::LoadTexture(picture);
    if (!texture) return {};
    return texture->GetPixel(x, texture->Height() - 1 - yFromTop).ToColor();
}

TEST(DevOverlay, AnOpenOverlayStepsAsideWhileTheGamesDialogIsUp) {
    // Where the terms dialog's Accept button sits on a 540x960 screen, inside the overlay's panel.
    const int acceptX = 380, acceptY = 540;
    auto shoot = [](const std::string& name, Terms terms) {
        auto folder = FreshWorkFolder(name);
        const fs::path picture = folder / "screen.png";
        auto run =
            RunGame({"--headless", "--dev", "--dev-overlay", "--scene", "Island", "--frames", "10",
                     "--screen", "540x960", "--data-dir", folder.string(), "--screenshot", picture.string()},
                    terms);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return picture;
    };
    const engine::Color covered = PixelOf(shoot("overlay-no-dialog", Terms::Accepted), acceptX, acceptY);
    EXPECT_LT(covered.r + covered.g + covered.b, 0.6f)
        << "without a dialog the overlay's dark panel is there";

    const engine::Color accept = PixelOf(shoot("overlay-dialog", Terms::AsAFreshPlayer), acceptX, acceptY);
    EXPECT_GT(accept.g, accept.r + 0.2f) << "the dialog's green Accept button shows through";
    EXPECT_GT(accept.g, 0.4f);
}

bool RunsHere(const char* program) {
    return access(program, X_OK) == 0;
}

// Runs xdotool with these arguments against the server in DISPLAY; true when it succeeded.
bool Xdotool(const std::string& arguments) {
    return std::system(("/usr/bin/xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// The id of the game's visible window, or empty while there is none.
std::string GameWindow() {
    FILE* found = popen("/usr/bin/xdotool search --onlyvisible --name 'Merge Isle' 2>/dev/null", "r");
    if (!found) return {};
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, found) != nullptr;
    pclose(found);
    std::string id = read ? line : "";
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
}

TEST(DevOverlay, TheSaveStateNameTakesTypedLettersAndDigitsInAWindow) {
    OwnXServer server;
    if (!server.Running()) GTEST_SKIP() << "no Xvfb on this machine";
    if (!RunsHere("/usr/bin/xdotool")) GTEST_SKIP() << "no xdotool on this machine";
    auto folder = FreshWorkFolder("overlay-typing");
    RunningGame game({"--dev", "--dev-overlay", "--scene", "Island", "--frames", "100000000", "--screen",
                      "540x960", "--data-dir", folder.string()});
    std::string window;
    for (int wait = 0; wait < 200 && window.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window = GameWindow();
    }
    ASSERT_FALSE(window.empty()) << "the window did not show";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The name field and the save button of the overlay's first section, in window pixels; the field
    // holds "state" to begin with, and what is typed goes after it.
    ASSERT_TRUE(Xdotool("mousemove --window " + window + " 100 88 click 1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(Xdotool("type --delay 60 Ada7"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(Xdotool("mousemove --window " + window + " 285 88 click 1"));
    const fs::path saved = folder / "Zelk" / "SaveStates" / "stateAda7.txt";
    for (int wait = 0; wait < 100 && !fs::exists(saved); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(saved)) << "the typed name was not saved under";
}

}  // namespace
