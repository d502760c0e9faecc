// The character's walk through the physics world: stopped by what is solid, sliding along it,
// stepping over what is low, and kept on the island by its shore.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/CharacterMotor.h"
#include "game/presentation/IslandTerrain.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr int kSolid = 17;
constexpr int kOther = 5;

class CharacterMotorTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        motor = engine::GameObject::Create("Walker")->AddComponent<CharacterMotor>();
        motor->blockingLayers = engine::LayerMask::Of(kSolid);
    }
    // A box standing on the ground (y = 0) with its centre at (x, z).
    static void Box(glm::vec3 at, glm::vec3 size, int layer = kSolid) {
        auto* object = engine::GameObject::Create("Box");
        object->SetLayer(layer);
        object->GetTransform().SetPosition({at.x, size.y * 0.5f, at.z});
        object->AddComponent<engine::BoxCollider>()->size = size;
    }
    // Walks in steps of a 60th of a second at 4.5 world units a second, as the character does.
    void Walk(glm::vec3 direction, float seconds) {
        const glm::vec3 step = glm::normalize(direction) * 4.5f / 60.0f;
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) motor->Move(step);
    }
    glm::vec3 At() const { return motor->GetTransform().Position(); }

    CharacterMotor* motor = nullptr;
};

TEST_F(CharacterMotorTest, AWallStopsTheWalkAtTheCapsulesRadiusAndAWalkAlongItSlides) {
    // A wall across the way, its near face at z = 2.
    Box({0, 0, 2.5f}, {20, 3, 1});
    struct Case {
        const char* what;
        glm::vec3 direction;
        glm::vec3 expected;  // after one second from the origin
        bool blocked;
    };
    const float stop = 2.0f - motor->radius - motor->skinWidth;
    const float diagonal = 4.5f / std::sqrt(2.0f);
    for (const Case& c : {Case{"away from it", {0, 0, -1}, {0, 0, -4.5f}, false},
                          Case{"straight into it", {0, 0, 1}, {0, 0, stop}, true},
                          Case{"slanting into it, sliding on", {1, 0, 1}, {diagonal, 0, stop}, true},
                          Case{"along it", {-1, 0, 0}, {-4.5f, 0, 0}, false}}) {
        motor->GetTransform().SetPosition(glm::vec3(0.0f));
        Walk(c.direction, 1.0f);
        EXPECT_NEAR(At().x, c.expected.x, 0.05f) << c.what;
        EXPECT_NEAR(At().z, c.expected.z, 0.05f) << c.what;
        EXPECT_EQ(motor->Blocked(), c.blocked) << c.what;
    }
}

TEST_F(CharacterMotorTest, WhatIsLowerThanTheStepOrOffTheBlockingLayersIsWalkedThrough) {
    struct Case {
        const char* what;
        glm::vec3 size;
        int layer;
        bool stops;
    };
    for (const Case& c : {Case{"a kerb under the step height", {4, 0.2f, 0.4f}, kSolid, false},
                          Case{"a rise over it", {4, 0.8f, 0.4f}, kSolid, true},
                          Case{"a wall on another layer", {4, 3, 0.4f}, kOther, false}}) {
        auto* obstacle = engine::GameObject::Create("Obstacle");
        obstacle->SetLayer(c.layer);
        obstacle->GetTransform().SetPosition({0, c.size.y * 0.5f, 1.5f});
        obstacle->AddComponent<engine::BoxCollider>()->size = c.size;
        motor->GetTransform().SetPosition(glm::vec3(0.0f));
        Walk({0, 0, 1}, 1.0f);
        EXPECT_EQ(At().z < 1.5f, c.stops) << c.what << " (ended at z " << At().z << ")";
        obstacle->SetActive(false);
    }
}

TEST_F(CharacterMotorTest, ACapsuleStartedInsideSomethingSolidIsPushedOutOfIt) {
    auto* rock = engine::GameObject::Create("Rock");
    rock->SetLayer(kSolid);
    rock->GetTransform().SetPosition({0, 0.5f, 0});
    rock->AddComponent<engine::SphereCollider>()->radius = 0.8f;
    motor->GetTransform().SetPosition({0.3f, 0, 0});
    motor->Move(glm::vec3(0.0f));
    EXPECT_GE(glm::length(glm::vec2(At().x, At().z)), 0.8f + motor->radius - 0.01f);
}

TEST_F(CharacterMotorTest, TheIslandsShoreKeepsAWalkInEveryDirectionOnLand) {
    // Built when it wakes, so it is measured out while its object is inactive.
    auto* object = engine::GameObject::Create("Island");
    object->SetActive(false);
    auto* island = object->AddComponent<IslandTerrain>();
    island->size = 70.0f;
    island->resolution = 40;
    island->radius = 22.0f;
    island->shoreLayer = kSolid;
    island->treeCount = 0;
    island->rockCount = 0;
    object->SetActive(true);
    Frames(1);
    for (int i = 0; i < 8; ++i) {
        const float angle = 0.7853982f * static_cast<float>(i);
        const glm::vec3 direction(std::cos(angle), 0.0f, std::sin(angle));
        motor->GetTransform().SetPosition(glm::vec3(0.0f));
        Walk(direction, 20.0f);
        const float reached = glm::length(glm::vec2(At().x, At().z));
        EXPECT_TRUE(motor->Blocked()) << "direction " << i;
        // The wall is straight between its corners, so it may stand a little past the depth line.
        EXPECT_LT(reached, island->ShoreDistance(At().x, At().z) + 0.1f) << "direction " << i;
        EXPECT_GT(island->HeightAt(At().x, At().z), -island->shoreDepth)
            << "direction " << i << ": in the sea";
        EXPECT_GT(reached, island->radius - 3.0f) << "direction " << i << ": stopped short of the beach";
    }
}

}  // namespace
