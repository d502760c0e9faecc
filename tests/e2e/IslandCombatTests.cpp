// The enemy camp played headless: its brutes strike a player who has no sword, and fall to one who
// picked it up, leaving a reward to collect.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"

using testing_support::FreshWorkFolder;
using testing_support::SummarisedRun;

namespace {

// Runs the game once and returns its run result with the parsed summary. The folder is also the
// game's data folder, so a second call with the same folder goes on from what the first one saved,
// while a new folder begins a new game. The exit code is not checked here; callers assert it
// before they read the summary.
SummarisedRun Play(const std::filesystem::path& folder, int frames, const std::string& steps,
                   std::vector<std::string> extra = {}) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> arguments = {"--headless",           "--scene", "Island", "--frames",
                                          std::to_string(frames), "--seed",  "14",     "--data-dir",
                                          folder.string()};
    if (!steps.empty()) {
        auto script = folder / "script.json";
        // The stream is a temporary that closes at the end of this statement, so the script is
        // fully written before the game starts and reads it.
        std::ofstream(script) << R"({"steps": [)" << steps << "]}";
        arguments.insert(arguments.end(), {"--input-script", script.string()});
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return testing_support::RunGameWithSummary(arguments, folder / "summary.json");
}

struct Point {
    float x, z;
};

// Builds one step of the input script, without a separator: callers join several with ", " because
// Play puts them inside the array brackets. WalkTo(5, {1, 2}, 240) gives a step at frame 5 towards
// x 1, z 2 with "frames" 240.
std::string WalkTo(int frame, Point to, int frames) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "walkTo": {"x": )" + std::to_string(to.x) +
           R"(, "z": )" + std::to_string(to.z) + R"(, "frames": )" + std::to_string(frames) + "}}";
}

// Where the camp's enemies stand at the start, on average.
Point CampCentre(const nlohmann::json& summary) {
    Point sum{0, 0};
    for (const auto& enemy : summary["enemies"]) {
        sum.x += enemy["position"][0].get<float>();
        sum.z += enemy["position"][2].get<float>();
    }
    // An empty list would divide zero by zero and give a point that is not a number, so SetUp
    // asserts at least two enemies before it calls this.
    const auto count = static_cast<float>(summary["enemies"].size());
    return {sum.x / count, sum.z / count};
}

Point SwordAt(const nlohmann::json& summary) {
    for (const auto& pickup : summary["toolPickups"])
        if (pickup["tool"] == "Sword")
            return {pickup["position"][0].get<float>(), pickup["position"][2].get<float>()};
    // ASSERT macros need a function that returns void, so this records a failure that does not
    // stop the code, and the origin is returned merely to have a value. The test is marked failed
    // either way.
    ADD_FAILURE() << "no sword lies on the island";
    return {0, 0};
}

int CountOnBoard(const nlohmann::json& summary, const std::string& type, int level) {
    int count = 0;
    for (const auto& item : summary["board"]) count += item["type"] == type && item["level"] == level;
    return count;
}

// The reward the cleared camp bursts: two gold nuggets and a bone of the second level.
int RewardItemsOnTheGround(const nlohmann::json& summary, Point centre) {
    int count = 0;
    for (const auto& item : summary["resourceItems"]) {
        // Levels count from zero, so the bone of the second level has level 1.
        const bool reward =
            (item["type"] == "Gold" && item["level"] == 0) || (item["type"] == "Bone" && item["level"] == 1);
        const float dx = item["position"][0].get<float>() - centre.x,
                    dz = item["position"][2].get<float>() - centre.z;
        // Compares squared distance on the ground, so 16 means within 4 units of the centre;
        // height is ignored. An item 3 and 2 units off counts (9 + 4 = 13), one 3 and 3 off does
        // not (18). This keeps resources lying elsewhere on the island out of the count.
        count += reward && !item["collected"].get<bool>() && dx * dx + dz * dz < 16.0f;
    }
    return count;
}

// Before each test a three-frame run without input records the untouched island. The tests take
// from it the places to walk to and the board and health to compare with, which works because Play
// passes the same seed to all runs.
class IslandCombat : public testing::Test {
protected:
    void SetUp() override {
        // A folder per test: CTest runs them side by side.
        folder = FreshWorkFolder(std::string("island-combat-") +
                                 testing::UnitTest::GetInstance()->current_test_info()->name());
        // The baseline has its own subfolder, so the tests' own runs do not load its save.
        start = Play(folder / "start", 3, "");
        ASSERT_EQ(start.run.exitCode, 0) << start.run.output;
        ASSERT_GE(start.summary["enemies"].size(), 2u);
        ASSERT_LE(start.summary["enemies"].size(), 5u);
        for (const auto& enemy : start.summary["enemies"]) ASSERT_TRUE(enemy["alive"].get<bool>());
        camp = CampCentre(start.summary);
        sword = SwordAt(start.summary);
    }
    // Into the camp and back out to the sword, then back into the camp with it.
    std::string FightWithTheSword() const {
        // The walks must not overlap: the first covers frames 5 to 245, the second 300 to 500, the
        // third 520 to 720. No step strikes; the script just walks, so the fight has to follow
        // from standing near the brutes with the sword.
        return WalkTo(5, {camp.x, camp.z - 1.5f}, 240) + ", " + WalkTo(300, sword, 200) + ", " +
               WalkTo(520, {camp.x, camp.z - 1.5f}, 200);
    }

    std::filesystem::path folder;
    SummarisedRun start;
    Point camp{0, 0}, sword{0, 0};
};

TEST_F(IslandCombat, WalkingIntoTheCampWithoutTheSwordTheBrutesStrikeAndStandUnhurt) {
    const int health = start.summary["player"]["health"].get<int>();
    // The walk's time is over by frame 305, which leaves nearly 300 frames in the camp for the
    // brutes to strike.
    auto run = Play(folder / "unarmed", 600, WalkTo(5, {camp.x, camp.z - 1.5f}, 300));
    ASSERT_EQ(run.run.exitCode, 0) << run.run.output;
    EXPECT_LT(run.summary["player"]["health"].get<int>(), health) << "the enemies struck";
    EXPECT_GT(run.summary["player"]["health"].get<int>(), 0);
    // With the count compared first, the loop below cannot pass merely because the list is empty.
    ASSERT_EQ(run.summary["enemies"].size(), start.summary["enemies"].size());
    for (const auto& enemy : run.summary["enemies"]) {
        EXPECT_TRUE(enemy["alive"].get<bool>());
        // All are compared with the first enemy's starting health, so this relies on the camp's
        // enemies starting with equal health.
        EXPECT_EQ(enemy["health"], start.summary["enemies"][0]["health"]) << "hands cannot hurt them";
    }
}

TEST_F(IslandCombat, WithTheSwordTheCampFallsAndItsRewardIsCollected) {
    auto cleared = Play(folder / "cleared", 1100, FightWithTheSword());
    ASSERT_EQ(cleared.run.exitCode, 0) << cleared.run.output;
    const auto& tools = cleared.summary["player"]["tools"];
    EXPECT_NE(std::find(tools.begin(), tools.end(), "Sword"), tools.end());
    for (const auto& enemy : cleared.summary["enemies"]) EXPECT_FALSE(enemy["alive"].get<bool>());
    // Some of it may already have rolled into the player's reach.
    const int onBoard = CountOnBoard(cleared.summary, "Gold", 0) - CountOnBoard(start.summary, "Gold", 0) +
                        CountOnBoard(cleared.summary, "Bone", 1) - CountOnBoard(start.summary, "Bone", 1);
    EXPECT_GE(RewardItemsOnTheGround(cleared.summary, camp), 1) << "the reward lies on the ground";
    // The three pieces are either still on the ground or gained on the board. With one nugget
    // already picked up, that is 2 + 1.
    EXPECT_EQ(RewardItemsOnTheGround(cleared.summary, camp) + onBoard, 3);
    EXPECT_GT(cleared.summary["player"]["health"].get<int>(), 0);

    // Then round the camp's middle, where the reward burst.
    const std::string collect = FightWithTheSword() + ", " + WalkTo(1100, {camp.x, camp.z}, 120) + ", " +
                                WalkTo(1230, {camp.x - 1.0f, camp.z + 1.0f}, 90) + ", " +
                                WalkTo(1330, {camp.x + 1.0f, camp.z + 1.0f}, 90) + ", " +
                                WalkTo(1430, {camp.x + 1.0f, camp.z - 1.0f}, 90) + ", " +
                                WalkTo(1530, {camp.x - 1.0f, camp.z - 1.0f}, 90);
    // This run starts a new game in its own folder and replays the whole fight before collecting.
    // The last walk is over by frame 1620, which leaves 280 frames for pieces to reach the board.
    auto collected = Play(folder / "collected", 1900, collect);
    ASSERT_EQ(collected.run.exitCode, 0) << collected.run.output;
    EXPECT_TRUE(collected.summary["enemies"].empty()) << "the fallen are gone";
    EXPECT_EQ(RewardItemsOnTheGround(collected.summary, camp), 0);
    EXPECT_EQ(CountOnBoard(collected.summary, "Gold", 0), CountOnBoard(start.summary, "Gold", 0) + 2);
    EXPECT_EQ(CountOnBoard(collected.summary, "Bone", 1), CountOnBoard(start.summary, "Bone", 1) + 1);
}

TEST_F(IslandCombat, AClearedCampStaysEmptyWhileClosedAndIsBackAfterItsTime) {
    // This local folder hides the fixture's point of the same name. FightWithTheSword is a member
    // and still uses the point. All three runs below share the folder, so the cleared camp and its
    // timer carry over.
    const auto camp = folder / "camp";
    auto cleared = Play(camp, 1100, FightWithTheSword(), {"--clock", "2031-03-01 10:00:00"});
    ASSERT_EQ(cleared.run.exitCode, 0) << cleared.run.output;
    for (const auto& enemy : cleared.summary["enemies"]) ASSERT_FALSE(enemy["alive"].get<bool>());
    ASSERT_TRUE(cleared.summary.contains("offlineTimers"));
    EXPECT_GT(cleared.summary["offlineTimers"]["EnemyCampRespawn"].get<double>(), 250.0) << "five minutes";

    auto soon = Play(camp, 5, "", {"--clock", "2031-03-01 10:02:00"});
    ASSERT_EQ(soon.run.exitCode, 0) << soon.run.output;
    EXPECT_TRUE(soon.summary["enemies"].empty()) << "a minute and a half after, the camp is still empty";
    ASSERT_TRUE(soon.summary.contains("offlineTimers"));
    // The first run left more than 250 seconds, and this one plays just five frames, so a value
    // under 200 shows that the time between the two clocks was taken off.
    EXPECT_LT(soon.summary["offlineTimers"]["EnemyCampRespawn"].get<double>(), 200.0)
        << "counted while closed";

    // The clock is now half an hour past the first start, well beyond the five minutes, so the
    // camp must be back within five frames of loading.
    auto later = Play(camp, 5, "", {"--clock", "2031-03-01 10:30:00"});
    ASSERT_EQ(later.run.exitCode, 0) << later.run.output;
    ASSERT_GE(later.summary["enemies"].size(), 2u) << "the camp is back";
    for (const auto& enemy : later.summary["enemies"]) EXPECT_TRUE(enemy["alive"].get<bool>());
}

}  // namespace
