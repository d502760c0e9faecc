// On the shipped island: the character standing still beside each kind of generator either leaves it
// alone or strikes it; it never swings at what its tool cannot reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/CharacterMotor.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerToolsController.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/resource/ResourceGenerator.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

// Gaps between the character's capsule and the generator's solid shape, touching to 3 m.
std::vector<float> Gaps() {
    std::vector<float> gaps;
    for (int i = 0; i <= 12; ++i) gaps.push_back(0.25f * static_cast<float>(i));
    return gaps;
}

// Up to here the area of influence surely takes the target in; a strike must land.
constexpr float kSureStrikeGap = 0.75f;  // world units
constexpr int kWatchFrames = 240;        // 4 s: the tool comes out and swings at least twice

class StrikeReachTest : public testing_support::ShippedSceneTest<>,
                        public testing::WithParamInterface<ResourceGeneratorType> {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        StartScene("Island", 2);
        player = AllOf<PlayerController>().front();
        auto* inventory = AllOf<Player::PlayerToolsInventory>().front();
        for (ToolType tool : {ToolType::Pickaxe, ToolType::Sword}) inventory->AddTool(tool);
        AllOf<Player::PlayerToolsController>().front()->useToolEvent.AddListener([this] { ++swings; });
        // Only the generator under test stays, so no other one is taken in.
        for (auto* generator : AllOf<Resource::ResourceGenerator>()) {
            if (!target && generator->GeneratorType() == GetParam())
                target = generator;
            else
                generator->GetGameObject().SetActive(false);
        }
    }
    float SolidRadius() const {
        for (auto* collider : target->GetGameObject().GetComponents<engine::Collider>())
            if (!collider->isTrigger) return collider->Bounds().extents.x;
        return 0.0f;
    }

    PlayerController* player = nullptr;
    Resource::ResourceGenerator* target = nullptr;
    int swings = 0;
};

TEST_P(StrikeReachTest, StandingAtAnyGapFromTouchingToThreeMetresGivesNoSwingOrASwingThatHits) {
    ASSERT_NE(target, nullptr);
    const float capsule = player->GetComponent<CharacterMotor>()->radius;
    const glm::vec3 centre = target->GetTransform().Position();
    // Stood on the island's side of the generator, where the ground is open.
    glm::vec3 out = -centre;
    out.y = 0.0f;
    out = glm::normalize(out);
    for (float gap : Gaps()) {
        player->GetTransform().SetPosition({0.0f, 0.3f, -2.0f});
        Step(3);  // out of reach, so the area of influence lets go of the target
        target->SetHealth(target->MaxHealth());
        swings = 0;
        player->GetTransform().SetPosition(centre + out * (SolidRadius() + capsule + gap));
        bool hit = false;
        for (int frame = 0; frame < kWatchFrames && !hit; ++frame) {
            Step();
            hit = target->CurrentHealth() < target->MaxHealth();
        }
        const std::string where =
            std::string(ToString(GetParam())) + " at a gap of " + std::to_string(gap) + " m";
        EXPECT_TRUE(swings == 0 || hit) << where << ": " << swings << " swings and no hit";
        if (gap <= kSureStrikeGap) {
            EXPECT_TRUE(hit) << where << ": within reach but not struck";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, StrikeReachTest,
                         testing::Values(ResourceGeneratorType::Tree, ResourceGeneratorType::StoneDeposit,
                                         ResourceGeneratorType::IronDeposit,
                                         ResourceGeneratorType::GoldDeposit,
                                         ResourceGeneratorType::RedBerryBush,
                                         ResourceGeneratorType::BonePile),
                         [](const testing::TestParamInfo<ResourceGeneratorType>& info) {
                             return std::string(ToString(info.param));
                         });

}  // namespace
