// The shipped island on designer data whose tree yields 10,000 items: the data names its fault at load,
// the island starts, and a felled tree bursts into no more than a burst may hold.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/player/PlayerController.h"
#include "game/resource/ResourceGenerator.h"
#include "game/resource/ResourceItem.h"
#include "tests/support/PatchedResources.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

using testing_support::PatchedResources;

// The shipped resources, but for a generator table whose Tree row yields 10,000.
PatchedResources::Patches AHugeYield() {
    std::string text = PatchedResources::ShippedText("Data/ResourceGenerators.json");
    const std::string wood = R"("itemType": "Wood", "itemLevel": 0, "quantity": 3)";
    const auto at = text.find(wood);
    EXPECT_NE(at, std::string::npos) << "the shipped Tree row changed its form";
    if (at != std::string::npos)
        text.replace(at, wood.size(), R"("itemType": "Wood", "itemLevel": 0, "quantity": 10000)");
    return {{"Data/ResourceGenerators.json", text}};
}

class BadYieldIslandTest : public testing_support::ShippedSceneTest<> {
protected:
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings = ShippedSceneTest::Settings();
        settings.resourcesPath = resources.Root();
        return settings;
    }

    engine::LogCapture log;  // from before the boot: the data is read as the first scene loads
    PatchedResources resources{AHugeYield()};
};

TEST_F(BadYieldIslandTest, TheYieldIsNamedAtLoadAndAFelledTreeBurstsIntoAtMostTwenty) {
    StartScene("Island", 2);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "ResourceGenerators.json: data[0].itemYields[0].quantity: 10000 is outside 0 to 20"));
    Resource::ResourceGenerator* tree = nullptr;
    for (auto* generator : AllOf<Resource::ResourceGenerator>())
        if (generator->GeneratorType() == ResourceGeneratorType::Tree) {
            tree = generator;
            break;
        }
    ASSERT_NE(tree, nullptr);
    auto* player = AllOf<PlayerController>().front();
    player->GetTransform().SetPosition(tree->GetTransform().Position() + glm::vec3(0, 0, -1.0f));
    for (int frame = 0; frame < 900 && !tree->HasBeenDepleted(); ++frame) Step();
    ASSERT_TRUE(tree->HasBeenDepleted());
    // The burst takes form over a few frames, so no frame makes all of it.
    EXPECT_GT(AllOf<Resource::ResourceItem>().size(), 0u);
    EXPECT_LE(AllOf<Resource::ResourceItem>().size(), 6u);
    Step(4);
    EXPECT_EQ(AllOf<Resource::ResourceItem>().size(), 20u);
}

}  // namespace
