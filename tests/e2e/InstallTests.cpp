// The game as a player installs it: `cmake --install` into a temporary root (DESTDIR), the installed
// game started from a folder that is not the source tree, what the desktop needs beside it, and the
// answers to --help and --version. And a packager's build, which needs none of the test libraries.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;
using testing_support::FreshWorkFolder;

namespace {

struct Command {
    int exitCode = -1;
    std::string output;
};

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a program in a folder with no shell words of its own: every argument is quoted.
Command RunIn(const fs::path& folder, const std::vector<std::string>& command,
              const std::string& environment = "") {
    std::string line = "cd " + Quoted(folder.string()) + " && " + environment + " exec";
    for (const auto& word : command) line += " " + Quoted(word);
    line += " 2>&1";
    Command result;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

bool OnPath(const std::string& program) {
    return RunIn(fs::temp_directory_path(), {"sh", "-c", "command -v " + program}).exitCode == 0;
}

// The build installed under <root>/usr, a root of each test's own: CTest runs the tests side by side.
class Installed : public testing::Test {
protected:
    void SetUp() override {
        root = FreshWorkFolder(std::string("install-") +
                               testing::UnitTest::GetInstance()->current_test_info()->name());
        auto install =
            RunIn(root, {MERGEISLE_CMAKE_COMMAND, "--install", MERGEISLE_BUILD_DIR, "--prefix", "/usr"},
                  "DESTDIR=" + Quoted(root.string()));
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }

    fs::path Prefix() const { return root / "usr"; }
    fs::path Game() const { return Prefix() / "bin" / "merge-isle"; }

    fs::path root;
};

}  // namespace

TEST_F(Installed, PutsTheGameItsResourcesDesktopEntryMetainfoAndIconsUnderThePrefix) {
    for (const char* file :
         {"bin/merge-isle", "share/merge-isle/resources/BuildList.json",
          "share/merge-isle/resources/Scenes/Island.json", "share/applications/com.zelk.mergeisle.desktop",
          "share/metainfo/com.zelk.mergeisle.metainfo.xml"})
        EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
    for (int size : {48, 64, 128, 256}) {
        const auto icon = Prefix() / "share/icons/hicolor" /
                          (std::to_string(size) + "x" + std::to_string(size)) / "apps/com.zelk.mergeisle.png";
        ASSERT_TRUE(fs::is_regular_file(icon)) << icon;
        // The PNG header's width and height, big-endian at bytes 16 and 20.
        std::ifstream in(icon, std::ios::binary);
        std::array<unsigned char, 24> header{};
        in.read(reinterpret_cast<char*>(header.data()), header.size());
        auto word = [&](int at) {
            return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
        };
        EXPECT_EQ(word(16), size);
        EXPECT_EQ(word(20), size);
    }
    // Nothing of the tests or benchmarks is installed.
    for (const auto& entry : fs::directory_iterator(Prefix() / "bin"))
        EXPECT_EQ(entry.path().filename(), "merge-isle");
}

TEST_F(Installed, TheInstalledGameRunsHeadlessFromAFolderOutsideTheSourceTree) {
    const auto elsewhere = FreshWorkFolder("install-run");
    const auto summary = elsewhere / "summary.json";
    auto run = RunIn(elsewhere,
                     {Game().string(), "--headless", "--accept-terms", "--frames", "30", "--data-dir",
                      (elsewhere / "data").string(), "--summary-json", summary.string()},
                     "SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto facts = nlohmann::json::parse(std::ifstream(summary));
    EXPECT_EQ(facts["frames"], 30);
    // The first scene of the build list came up, from the installed resources.
    const auto list =
        nlohmann::json::parse(std::ifstream(Prefix() / "share/merge-isle/resources/BuildList.json"));
    EXPECT_EQ(facts["scene"], fs::path(list["scenes"][0].get<std::string>()).filename().string());
    EXPECT_EQ(run.output.find(MERGEISLE_SOURCE_DIR), std::string::npos) << run.output;

    // --resources takes the place of the installed folder: an empty one has no game to start.
    const auto empty = FreshWorkFolder("install-empty-resources");
    auto bare = RunIn(elsewhere,
                      {Game().string(), "--headless", "--frames", "3", "--data-dir",
                       (elsewhere / "data-bare").string(), "--resources", empty.string()},
                      "SDL_AUDIODRIVER=dummy");
    EXPECT_NE(bare.exitCode, 0) << bare.output;
    EXPECT_NE(bare.output.find(empty.string()), std::string::npos) << bare.output;
}

TEST_F(Installed, HelpAndVersionAnswerAndExitWithoutStartingTheGame) {
    const auto elsewhere = FreshWorkFolder("install-help");
    auto version = RunIn(elsewhere, {Game().string(), "--version"});
    EXPECT_EQ(version.exitCode, 0) << version.output;
    EXPECT_EQ(version.output, std::string("merge-isle ") + MERGEISLE_VERSION + "\n");

    auto help = RunIn(elsewhere, {Game().string(), "--help"});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    for (const char* flag :
         {"Usage:", "--headless", "--data-dir", "--resources", "--record", "--replay", "--version"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag << "\n" << help.output;
    EXPECT_FALSE(fs::exists(elsewhere / "data")) << "no game started";
}

TEST_F(Installed, TheDesktopEntryAndTheMetainfoValidate) {
    // scripts/install-deps brings both validators.
    ASSERT_TRUE(OnPath("desktop-file-validate") && OnPath("appstreamcli"));
    auto desktop = RunIn(root, {"desktop-file-validate",
                                (Prefix() / "share/applications/com.zelk.mergeisle.desktop").string()});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");
    auto metainfo = RunIn(root, {"appstreamcli", "validate", "--no-net",
                                 (Prefix() / "share/metainfo/com.zelk.mergeisle.metainfo.xml").string()});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output;
    // The release entry carries the project's version.
    std::ifstream in(Prefix() / "share/metainfo/com.zelk.mergeisle.metainfo.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(std::string("<release version=\"") + MERGEISLE_VERSION + "\""), std::string::npos)
        << text;
}

TEST(PackagerBuild, ConfiguresWithoutTheTestAndBenchmarkLibraries) {
    const auto folder = FreshWorkFolder("packager-build");
    auto configure = RunIn(
        folder, {MERGEISLE_CMAKE_COMMAND, "-S", MERGEISLE_SOURCE_DIR, "-B", (folder / "build").string(), "-G",
                 "Ninja", "-DBUILD_TESTING=OFF", "-DMERGEISLE_BUILD_BENCH=OFF", "-DMERGEISLE_BUILD_TOOLS=OFF",
                 "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"});
    ASSERT_EQ(configure.exitCode, 0) << configure.output;
    std::ifstream in(folder / "build" / "build.ninja");
    const std::string ninja((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(ninja.find("merge-isle"), std::string::npos);
    for (const char* absent : {"e2e_tests", "engine_tests", "IslandBench", "bake-navmesh"})
        EXPECT_EQ(ninja.find(absent), std::string::npos) << absent;
}
