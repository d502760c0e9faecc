// The island's target pin: which generator it points at, and a target of the caller's own.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "game/hud/HarvestTargetChooser.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/resource/ResourceGenerator.h"
#include "game/ui/TargetIndicator.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

// Runs on the shipped island, so the tests depend on where its generators lie and on the player
// starting without a pickaxe.
class HarvestTargetChooserTest : public testing_support::ShippedSceneTest<> {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Island", 2);
        ASSERT_EQ(AllOf<HarvestTargetChooser>().size(), 1u);
        chooser = AllOf<HarvestTargetChooser>().front();
        player = AllOf<PlayerController>().front();
        inventory = player->GetComponent<Player::PlayerToolsInventory>();
        ASSERT_NE(inventory, nullptr);
    }

    // The generator the pin points at, or null.
    Resource::ResourceGenerator* Pointed() const {
        // Null has two causes here: the pin has no target, or its target carries no generator, as
        // with a caller's own spot.
        auto* target = chooser->CurrentTarget();
        return target ? target->GetComponent<Resource::ResourceGenerator>() : nullptr;
    }

    // Seconds enough for the chooser to look again (it looks every half second).
    void LookAgain() { Step(40); }

    HarvestTargetChooser* chooser = nullptr;
    PlayerController* player = nullptr;
    Player::PlayerToolsInventory* inventory = nullptr;
};

TEST_F(HarvestTargetChooserTest, ThePinSkipsWhatNeedsAMissingToolAndTakesItOnceTheToolIsFound) {
    // Beside the stone deposit at (8.5, 3.0), with no pickaxe yet.
    player->GetTransform().SetPosition({7.6f, player->GetTransform().Position().y, 2.8f});
    // The chooser does not react to the move at once, so frames must pass before its target is
    // read.
    LookAgain();
    ASSERT_NE(Pointed(), nullptr);
    EXPECT_TRUE(inventory->HasTool(Pointed()->RequiredAttackTool()))
        << "pointed at what needs a tool not owned";
    EXPECT_NE(Pointed()->GeneratorType(), ResourceGeneratorType::StoneDeposit);
    auto* indicator = chooser->indicator.Get();
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->IsDisplaying());
    // The chooser's choice and the indicator on screen are separate objects, so both must name the
    // same target.
    EXPECT_EQ(indicator->Target(), chooser->CurrentTarget());

    // The player stays where it is, so the tool is the one thing that changes between the two
    // looks.
    inventory->AddTool(ToolType::Pickaxe);
    LookAgain();
    ASSERT_NE(Pointed(), nullptr);
    EXPECT_EQ(Pointed()->GeneratorType(), ResourceGeneratorType::StoneDeposit);
    // The type alone would accept another stone deposit; the x position ties the pin to the one
    // beside the player.
    EXPECT_NEAR(Pointed()->GetTransform().Position().x, 8.5f, 0.01f);
}

TEST_F(HarvestTargetChooserTest, ATargetOfTheCallersOwnHoldsUntilItIsLetGo) {
    LookAgain();
    // Remembered as the chooser's own pick. The player does not move, so the same generator must
    // come back at the end.
    auto* generator = chooser->CurrentTarget();
    ASSERT_NE(generator, nullptr);
    auto* spot = engine::GameObject::Create("Quest Spot");
    spot->GetTransform().SetPosition({-10.0f, 0.0f, -10.0f});
    chooser->PointAt(spot);
    // Waiting past the next look shows that the chooser's regular search does not replace the
    // caller's target.
    LookAgain();
    EXPECT_EQ(chooser->CurrentTarget(), spot);
    EXPECT_EQ(chooser->indicator.Get()->Target(), spot);
    // Null hands the choice back to the chooser, which picks again at its next look.
    chooser->PointAt(nullptr);
    LookAgain();
    EXPECT_EQ(chooser->CurrentTarget(), generator);
}

}  // namespace
