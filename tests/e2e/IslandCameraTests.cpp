// The island's view played headless: dragged away from the player, brought back by walking, and left
// alone by drags that belong to the joystick.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;

namespace {

// Where the follower keeps the camera from the player (metres).
const glm::vec3 kFollowOffset{0.0f, 17.5f, -14.0f};

testing_support::SummarisedRun PlayIsland(const std::filesystem::path& folder, int frames,
                                          const std::vector<std::string>& steps,
                                          const std::vector<std::string>& extra = {}) {
    std::filesystem::create_directories(folder);
    const auto script = testing_support::WriteInputScript(folder, steps);
    std::vector<std::string> arguments = {
        "--headless", "--scene",    "Island",        "--frames",       std::to_string(frames), "--seed",
        "14",         "--data-dir", folder.string(), "--input-script", script.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return testing_support::RunGameWithSummary(arguments, folder / "summary.json");
}

glm::vec3 Vec(const nlohmann::json& array) {
    return {array[0].get<float>(), array[1].get<float>(), array[2].get<float>()};
}

// How far the camera stands from where following the player would put it.
float OffFollow(const nlohmann::json& summary) {
    return glm::length(Vec(summary["camera"]["position"]) -
                       (Vec(summary["player"]["position"]) + kFollowOffset));
}

// Drags over open ground, clear of the joystick (bottom middle) and the board button (top right).
constexpr const char* GroundDrag =
    R"({"frame": 20, "drag": {"from": [120, 700], "to": [420, 420], "frames": 20}})";

}  // namespace

TEST(IslandCamera, ADragPansTheViewAwayFromThePlayerAndItStaysThere) {
    auto folder = FreshWorkFolder("island-camera-drag");
    auto still = PlayIsland(folder / "still", 120, {});
    ASSERT_EQ(still.run.exitCode, 0) << still.run.output;
    ASSERT_TRUE(still.summary["camera"].is_object()) << still.summary.dump(2);
    EXPECT_LT(OffFollow(still.summary), 0.05f) << "an untouched view follows the player";
    EXPECT_TRUE(still.summary["camera"]["following"].get<bool>());
    EXPECT_NEAR(still.summary["camera"]["zoom"].get<float>(), 40.0f, 1e-3f) << "the island's field of view";

    auto dragged = PlayIsland(folder / "dragged", 160, {GroundDrag});
    ASSERT_EQ(dragged.run.exitCode, 0) << dragged.run.output;
    EXPECT_FALSE(dragged.summary["camera"]["following"].get<bool>());
    const glm::vec3 moved =
        Vec(dragged.summary["camera"]["position"]) - Vec(still.summary["camera"]["position"]);
    // Dragging the ground right and down the screen carries the view left and further from the camera.
    EXPECT_LT(moved.x, -2.0f) << dragged.summary["camera"].dump();
    EXPECT_GT(moved.z, 2.0f) << dragged.summary["camera"].dump();
    EXPECT_NEAR(moved.y, 0.0f, 0.1f)
        << "the pan keeps to the floor's plane (the follow settles by centimetres)";
    EXPECT_LT(
        glm::length(Vec(dragged.summary["player"]["position"]) - Vec(still.summary["player"]["position"])),
        0.05f)
        << "the player does not walk when the ground is dragged";
}

TEST(IslandCamera, WalkingAfterADragBringsTheViewBackToThePlayer) {
    auto folder = FreshWorkFolder("island-camera-walk");
    auto run = PlayIsland(folder, 400,
                          {GroundDrag, R"({"frame": 120, "walk": {"x": 0.0, "y": 1.0, "frames": 90}})"});
    ASSERT_EQ(run.run.exitCode, 0) << run.run.output;
    EXPECT_TRUE(run.summary["camera"]["following"].get<bool>());
    EXPECT_LT(OffFollow(run.summary), 0.1f) << run.summary["camera"].dump() << run.summary["player"].dump();
}

TEST(IslandCamera, ADragThatStartsOnTheJoystickWalksThePlayerAndLeavesTheViewFollowing) {
    auto folder = FreshWorkFolder("island-camera-joystick");
    // The joystick's middle on the 540 x 960 screen, pushed up the screen.
    auto run = PlayIsland(
        folder, 260, {R"({"frame": 20, "drag": {"from": [270, 150], "to": [270, 230], "frames": 120}})"});
    ASSERT_EQ(run.run.exitCode, 0) << run.run.output;
    EXPECT_TRUE(run.summary["camera"]["following"].get<bool>());
    EXPECT_GT(run.summary["player"]["position"][2].get<float>(), 1.0f) << "the joystick walked the player";
    EXPECT_LT(OffFollow(run.summary), 0.1f) << run.summary["camera"].dump();
}

TEST(IslandCamera, TheIndicatorPointsFromTheScreensEdgeAtAGeneratorDraggedOutOfView) {
    auto folder = FreshWorkFolder("island-camera-indicator");
    const auto picture = folder / "edge.png";
    // Twice across the screen to the left: the berry bush nearest the player goes off the left edge.
    auto run = PlayIsland(folder, 200,
                          {R"({"frame": 20, "drag": {"from": [500, 600], "to": [40, 600], "frames": 20}})",
                           R"({"frame": 60, "drag": {"from": [500, 600], "to": [40, 600], "frames": 20}})"},
                          {"--screenshot", picture.string()});
    ASSERT_EQ(run.run.exitCode, 0) << run.run.output;
    const auto& indicator = run.summary["targetIndicator"];
    ASSERT_TRUE(indicator.is_object()) << run.summary.dump(2);
    EXPECT_TRUE(indicator["displaying"].get<bool>());
    EXPECT_FALSE(indicator["onScreen"].get<bool>());
    EXPECT_NE(indicator["target"], nullptr);
    const float x = indicator["position"][0].get<float>();
    const float y = indicator["position"][1].get<float>();
    // 90 reference pixels in from the edge, at the headless screen's half scale.
    EXPECT_NEAR(x, 45.0f, 1.0f) << indicator.dump();
    EXPECT_GT(y, 100.0f);
    EXPECT_LT(y, 860.0f);

    auto texture = engine::LoadTexture(picture);
    ASSERT_TRUE(texture);
    // The gold of the pin round its dark middle, in the picture where the summary puts it.
    int gold = 0;
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -20; dx <= 20; ++dx) {
            const auto c = texture->GetPixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy).ToColor();
            gold += c.r > 0.9f && c.g > 0.7f && c.g < 0.95f && c.b < 0.45f;
        }
    EXPECT_GT(gold, 300) << "the pin shows at the left edge";
}
