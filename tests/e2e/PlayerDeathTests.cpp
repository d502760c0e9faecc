// A run in which the player's health runs out: it falls, the island loads again behind the full-screen
// cover, and the board is as it was. The blow comes from the development build's --hurt-player, which
// lands as an enemy's would; a normal build refuses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;

namespace {

// Frames of 1/60 s: the blow lands before frame 30, the cover rises 1.6 s later and the island loads
// 0.4 s after that.
constexpr int kBlowFrame = 30;
constexpr int kReloadFrame = kBlowFrame + 96 + 24;

// The same fresh player each time, walking off the start for a moment, then struck down.
testing_support::SummarisedRun PlayUntil(const std::filesystem::path& folder, int frames,
                                         std::vector<std::string> extra = {}) {
    std::filesystem::create_directories(folder);
    auto script = folder / "walk.json";
    std::ofstream(script) << R"({"steps": [{"frame": 2, "walk": {"x": 1.0, "y": 0.0, "frames": 20}}]})";
    std::vector<std::string> arguments = {"--headless",
                                          "--dev",
                                          "--scene",
                                          "Island",
                                          "--frames",
                                          std::to_string(frames),
                                          "--seed",
                                          "14",
                                          "--data-dir",
                                          folder.string(),
                                          "--input-script",
                                          script.string(),
                                          "--hurt-player",
                                          std::to_string(kBlowFrame),
                                          "10"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return testing_support::RunGameWithSummary(arguments, folder / "summary.json");
}

// The picture's mean brightness, 0 to 1.
float Brightness(const std::filesystem::path& picture) {
    auto texture = engine::LoadTexture(picture);
    if (!texture) return -1.0f;
    double sum = 0.0;
    for (int y = 0; y < texture->Height(); ++y)
        for (int x = 0; x < texture->Width(); ++x) {
            const engine::Color c = texture->GetPixel(x, y).ToColor();
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return static_cast<float>(sum / (texture->Width() * texture->Height()));
}

TEST(PlayerDeath, ThePlayerFallsAndTheIslandReloadsBehindTheCoverWithTheBoardAsItWas) {
    auto folder = FreshWorkFolder("player-death");
    auto lying =
        PlayUntil(folder / "lying", kReloadFrame - 40, {"--screenshot", (folder / "lying.png").string()});
    ASSERT_EQ(lying.run.exitCode, 0) << lying.run.output;
    EXPECT_EQ(lying.summary["player"]["health"], 0);
    EXPECT_GT(lying.summary["player"]["position"][0].get<float>(), 1.0f) << "it walked off the start";
    ASSERT_FALSE(lying.summary["board"].empty());

    auto covering = PlayUntil(folder / "covering", kReloadFrame - 15,
                              {"--screenshot", (folder / "covering.png").string()});
    ASSERT_EQ(covering.run.exitCode, 0) << covering.run.output;
    const float uncovered = Brightness(folder / "lying.png");
    const float halfCovered = Brightness(folder / "covering.png");
    ASSERT_GT(uncovered, 0.2f);
    EXPECT_LT(halfCovered, uncovered * 0.75f) << "the cover darkens the island as it rises";
    EXPECT_GT(halfCovered, uncovered * 0.25f) << "half way, the island still shows through";

    auto reloaded = PlayUntil(folder / "reloaded", kReloadFrame + 40);
    ASSERT_EQ(reloaded.run.exitCode, 0) << reloaded.run.output;
    EXPECT_EQ(reloaded.summary["scene"], "Island");
    EXPECT_EQ(reloaded.summary["player"]["health"], 10) << "a new island's player";
    EXPECT_NEAR(reloaded.summary["player"]["position"][0].get<float>(), 0.0f, 0.01f) << "back at the start";
    EXPECT_EQ(reloaded.summary["board"], lying.summary["board"]);
    EXPECT_EQ(reloaded.run.output.find("[error]"), std::string::npos) << reloaded.run.output;
}

TEST(PlayerDeath, ANormalBuildRefusesToHurtThePlayer) {
    auto folder = FreshWorkFolder("player-death-normal");
    auto run = testing_support::RunGame(
        {"--headless", "--frames", "2", "--data-dir", folder.string(), "--hurt-player", "1", "10"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--dev"), std::string::npos) << run.output;
}

}  // namespace
