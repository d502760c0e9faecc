/*
 * Checks how the static Screen state answers for size, orientation, dpi and safe area, and where
 * the persistent data folder resolves. Screen keeps its values for the whole process, so the
 * fixture runs the static resets before and after a test to keep settings from leaking into the
 * next one. The folder test uses the real file system and an environment variable, and puts both
 * back itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { StaticResets::RunAll(); }
    void TearDown() override { StaticResets::RunAll(); }
};

TEST_F(ScreenTest, OrientationFollowsTheSizeUntilSet) {
    struct Case {
        int width, height;
        ScreenOrientation expected;
    };
    // Landscape needs a width strictly greater than the height, so the square and the 0x0 size
    // both count as portrait.
    const Case cases[] = {
        {540, 960, ScreenOrientation::Portrait},
        {960, 540, ScreenOrientation::LandscapeLeft},
        {700, 700, ScreenOrientation::Portrait},
        {0, 0, ScreenOrientation::Portrait},
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_EQ(Screen::GetOrientation(), c.expected) << c.width << "x" << c.height;
    }
    Screen::SetOrientation(ScreenOrientation::PortraitUpsideDown);
    Screen::SetSize(960, 540);
    EXPECT_EQ(Screen::GetOrientation(), ScreenOrientation::PortraitUpsideDown) << "a set orientation wins";
    // Clearing uncovers the size set in the meantime, 960x540, and not the one that was current
    // when the orientation was set.
    Screen::ClearOrientation();
    EXPECT_EQ(Screen::GetOrientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(ScreenTest, SettersAndDefaults) {
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_EQ(Screen::Dpi(), 0.0f) << "unknown until a backend says";
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 540, 960})) << "the whole screen unless set";

    Screen::SetSize(1080, 1920);
    Screen::SetDpi(401.5f);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1080, 1920})) << "the default follows the size";
    Screen::SetSafeArea({0, 60, 1080, 1780});
    Screen::SetSize(1080, 2000);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 60, 1080, 1780})) << "a set area stays";
    EXPECT_EQ(Screen::Dpi(), 401.5f);

    LogCapture log;
    Screen::SetSize(-1, 100);
    EXPECT_EQ(Screen::Width(), 1080) << "a negative size is refused";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "-1x100"));

    StaticResets::RunAll();
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 540, 960}));
}

TEST(PersistentDataFolder, OverrideOrPerUserFolder) {
    // The process id keeps parallel runs apart; ids are reused, so leftovers of an aborted run are
    // removed first.
    auto base = std::filesystem::temp_directory_path() / ("mergeisle-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);

    auto chosen = ResolvePersistentDataFolder(base / "override" / "nested");
    EXPECT_EQ(chosen, base / "override" / "nested");
    EXPECT_TRUE(std::filesystem::is_directory(chosen)) << "the override folder is made";

    // The per-user folder sits under the XDG data home on Linux.
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer only tells an unset variable from an empty one.
    std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    auto perUser = ResolvePersistentDataFolder();
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // The empty last part gives the expected path a trailing separator, which lexically_normal
    // keeps, so the resolved folder must end in one too.
    EXPECT_EQ(std::filesystem::path(perUser).lexically_normal(),
              (base / "Zelk" / "MergeIsle" / "").lexically_normal());
    EXPECT_TRUE(std::filesystem::is_directory(perUser));
    std::filesystem::remove_all(base);
}

}  // namespace
