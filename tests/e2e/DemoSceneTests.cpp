#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::RunGame;
using testing_support::RunGameWithSummary;

namespace {

TEST(DemoScene, AHeadlessRunLoadsTheAskedSceneAndReportsWhatRan) {
    auto folder = FreshWorkFolder("summary");
    auto [run, summary] = RunGameWithSummary(
        {"--headless", "--frames", "30", "--scene", "Demo", "--data-dir", folder.string(), "--seed", "7"},
        folder / "summary.json");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(summary["scene"], "Demo") << summary.dump();
    EXPECT_EQ(summary["frames"], 30) << summary.dump();
    // The count of objects is the text report's alone (the report ./play prints); the summary has none.
    EXPECT_NE(run.output.find("objects alive: 22"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

TEST(DemoScene, UnknownScenesAndFlagsFailLoudly) {
    auto folder = FreshWorkFolder("bad-flags");
    auto unknown =
        RunGame({"--headless", "--frames", "2", "--scene", "Nowhere", "--data-dir", folder.string()});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_NE(unknown.output.find("Nowhere"), std::string::npos) << unknown.output;
    EXPECT_NE(RunGame({"--frames", "-3"}).exitCode, 0);
}

// The demo scene drawn offscreen: sky above the horizon, grass below, the lit crate, the title.
TEST(DemoScene, TheScreenshotShowsSkyGroundObjectsAndTitle) {
    auto folder = FreshWorkFolder("screenshot");
    auto picture = folder / "demo.png";
    auto run = RunGame({"--headless", "--frames", "5", "--scene", "Demo", "--screenshot", picture.string(),
                        "--data-dir", folder.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto texture = engine::LoadTexture(picture);
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->Width(), 540);
    ASSERT_EQ(texture->Height(), 960);
    // Rows count from the bottom in textures.
    auto at = [&](int x, int yFromTop) {
        return texture->GetPixel(x, texture->Height() - 1 - yFromTop).ToColor();
    };
    auto near = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 0.12f && std::abs(a.g - b.g) < 0.12f && std::abs(a.b - b.b) < 0.12f;
    };
    const engine::Color sky = *engine::Color::FromHex("#7EC8E3");
    struct Probe {
        const char* what;
        int x, y;
        bool isSky;
    };
    const Probe probes[] = {{"upper left sky", 20, 250, true},
                            {"upper right sky", 520, 200, true},
                            {"grass near the bottom", 270, 900, false}};
    for (const auto& probe : probes) EXPECT_EQ(near(at(probe.x, probe.y), sky), probe.isSky) << probe.what;
    engine::Color grass = at(270, 900);
    EXPECT_GT(grass.g, grass.r + 0.15f) << "the ground is green";
    // The crate's front face is brown: red above green above blue.
    engine::Color crate = at(160, 540);
    EXPECT_GT(crate.r, crate.g);
    EXPECT_GT(crate.g, crate.b);
    // Some white title pixels near the top centre.
    int white = 0;
    for (int x = 120; x < 420; ++x)
        for (int y = 60; y < 120; ++y) white += at(x, y).r > 0.9f && at(x, y).g > 0.9f && at(x, y).b > 0.9f;
    EXPECT_GT(white, 200) << "the title is drawn";
}

}  // namespace
