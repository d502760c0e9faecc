// The scene effects as the shipped island uses them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/hud/BoardPanel.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemManager.h"
#include "game/presentation/ShakeTransform.h"
#include "game/presentation/UiTextCountUp.h"
#include "game/resource/ResourceGenerator.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

class IslandEffectTest : public testing_support::ShippedSceneTest<> {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Island", 2);
    }
};

// Losing health is what sets off the shake. The component is disabled before the hit and disables
// itself again when the shake is over.
TEST_F(IslandEffectTest, AStruckGeneratorShakesBrieflyAndStandsWhereItStoodAfterwards) {
    auto* generator = AllOf<Resource::ResourceGenerator>().at(0);
    const glm::vec3 stood = generator->GetTransform().Position();
    auto* shake = generator->GetGameObject().GetComponent<Zelk::General::ShakeTransform>();
    ASSERT_NE(shake, nullptr);
    EXPECT_FALSE(shake->Enabled());
    generator->IncrementHealth(-1);
    float moved = 0.0f;
    for (int frame = 0; frame < 8; ++frame) {
        Step();
        // Keeps the largest offset over several frames, since a shake can pass close to its centre
        // on any single one.
        moved = std::max(moved, glm::length(generator->GetTransform().Position() - stood));
    }
    EXPECT_GT(moved, 0.005f);
    EXPECT_LT(moved, 0.2f) << "a jolt, not a move";
    Step(30);
    EXPECT_FALSE(shake->Enabled());
    // Compared exactly: the shake must put the stored position back, not merely fade out near it.
    EXPECT_EQ(generator->GetTransform().Position(), stood);
}

// The badge's real count and its displayed text are separate: the text runs after the count over a
// number of frames.
TEST_F(IslandEffectTest, TheBadgeCountsUpToWhatArrivedAndEachNewItemPopsIn) {
    auto* board = AllOf<BoardPanel>().at(0);
    auto* count = AllOf<UiTextCountUp>().at(0);
    auto* text = count->textComponent.Get();
    ASSERT_NE(text, nullptr);
    for (int i = 0; i < 30; ++i)
        board->Deliver(std::make_shared<Merge::MergeItemInfo>(0, ResourceItemType::Wood, 0));
    // Items are appended as they are delivered, so the last one has only just begun its pop.
    Merge::MergeItem* newest = Merge::MergeItemManager::ActiveMergeItems().back().Get();
    // The pop scales this child, so the scale has to be read here and not on the item itself.
    auto* art = newest->GetTransform().Find("Art");
    ASSERT_NE(art, nullptr);
    Step();
    EXPECT_NE(text->text, "30") << "still counting";
    EXPECT_NE(art->LocalScale(), glm::vec3(1.0f)) << "popping in";
    // Long enough for both the count and the pop to finish.
    Step(120);
    EXPECT_EQ(text->text, "30");
    EXPECT_EQ(board->BadgeCount(), 30);
    EXPECT_EQ(art->LocalScale(), glm::vec3(1.0f)) << "resting at its own size";
}

}  // namespace
