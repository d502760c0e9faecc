/*
 * Checks how an EnemyManager picks one of its setups, keeps the list of living enemies and tells
 * when it is empty, and how a pet trails the player. Enemies add themselves to the manager that
 * Instance returns and leave its list on death or destruction. That instance is shared state, so a
 * closing manager has to give it up before the next scene's enemies register.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Log.h"
#include "game/combat/PetController.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

using EnemyManagerTest = CombatTest;

// The setups hold 2, 3 and 4 enemies, so no two lists match, and a manager that listed the wrong
// setup, or more than one, would fail whichever one it chose.
TEST_F(EnemyManagerTest, OneSetupIsChosenAndOnlyItsEnemiesAreListed) {
    auto* camp = engine::GameObject::Create("Camp");
    camp->SetActive(false);
    auto* manager = camp->AddComponent<EnemyManager>();
    std::vector<std::vector<EnemyController*>> members(3);
    for (int s = 0; s < 3; ++s) {
        auto* setup = engine::GameObject::Create("Setup", &camp->GetTransform());
        // Setup and camp stay inactive while they are filled. The choice is made when the camp is
        // activated, by which time enemySetups has to be complete.
        setup->SetActive(false);
        for (int e = 0; e <= s + 1; ++e)
            members[s].push_back(MakeEnemy({10.0f + e, 0, 5.0f * s}, false, setup));
        manager->enemySetups.emplace_back(setup);
    }
    camp->SetActive(true);
    ASSERT_GE(manager->ChosenSetup(), 0);
    ASSERT_LT(manager->ChosenSetup(), 3);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(manager->enemySetups[s]->ActiveSelf(), s == manager->ChosenSetup()) << "setup " << s;
    std::vector<EnemyController*> listed;
    for (const auto& enemy : manager->EnemiesInLevel()) listed.push_back(enemy.Get());
    EXPECT_EQ(listed, members[manager->ChosenSetup()]);
    EXPECT_EQ(EnemyManager::Instance(), manager);
}

// The first death leaves one enemy listed and must tell nothing; the second empties the list and
// fires the hook. No frame runs between them and the check, so the hook has to follow the deaths
// themselves and not a later update.
TEST_F(EnemyManagerTest, TwoEnemiesDyingInOneFrameTellTheClearedHookOnce) {
    auto* manager = MakeManager();
    int cleared = 0;
    manager->onAllEnemiesCleared.AddListener([&] { ++cleared; });
    auto* a = MakeEnemy({10, 0, 0}, false);
    auto* b = MakeEnemy({12, 0, 0}, false);
    Frames(2);
    ASSERT_EQ(manager->EnemiesInLevel().size(), 2u);
    for (auto* enemy : {a, b}) {
        enemy->SetHealth(1);
        enemy->IncrementHealth(-1);
    }
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(manager->Cleared());
    Seconds(2.0f);
    EXPECT_EQ(cleared, 1) << "their destruction later tells nothing more";
}

TEST_F(EnemyManagerTest, ADestroyedManagerLeavesThePlaceToTheNextScenesManager) {
    auto* first = MakeManager();
    ASSERT_EQ(EnemyManager::Instance(), first);
    // Going at the end of this frame, as the manager of a closing scene is while the next one opens.
    engine::Destroy(&first->GetGameObject());
    // Created while the first manager still exists but is pending destruction, so registering has
    // to look at that and not just at whether an instance is present.
    auto* next = MakeManager();
    Frames(1);
    EXPECT_EQ(EnemyManager::Instance(), next);
    EXPECT_FALSE(next->GetGameObject().IsPendingDestroy()) << "it registered instead of destroying itself";
    auto* enemy = MakeEnemy({10, 0, 0}, false);
    EXPECT_EQ(next->EnemiesInLevel().size(), 1u);
    EXPECT_EQ(next->EnemiesInLevel().front().Get(), enemy);
}

TEST_F(EnemyManagerTest, AManagerWithoutSetupsChoosesNothingAndOnlyWarns) {
    engine::LogCapture log;
    auto* manager = MakeManager();
    EXPECT_EQ(manager->ChosenSetup(), -1);
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no enemy setups"));
    auto* enemy = MakeEnemy({10, 0, 0}, false);
    EXPECT_EQ(manager->EnemiesInLevel().size(), 1u) << "an enemy outside any setup still registers";
    // Destroyed without being killed, so leaving the list does not depend on the death path.
    engine::Destroy(&enemy->GetGameObject());
    Frames(1);
    EXPECT_TRUE(manager->Cleared());
}

TEST_F(EnemyManagerTest, ThePetFollowsThePlayerAndKeepsItsDistance) {
    auto* object = engine::GameObject::Create("Pet");
    object->GetTransform().SetPosition({2, 0, 0});
    auto* agent = object->AddComponent<engine::NavMeshAgent>();
    agent->speed = 5.0f;
    agent->acceleration = 20.0f;
    agent->stoppingDistance = 1.5f;
    agent->radius = 0.25f;
    auto* pet = object->AddComponent<PetController>();
    pet->agent = agent;
    pet->target = &player->GetGameObject();
    pet->pathRefreshFrequency = 0.2f;
    // The player walks 8 m along z at 4 m/s, then stands.
    for (int frame = 0; frame < 120; ++frame) {
        player->GetTransform().SetPosition({0, 0, 8.0f * static_cast<float>(frame + 1) / 120.0f});
        Frames(1);
    }
    Seconds(2.0f);
    // The limits of 1 and 2 m below bracket the stoppingDistance of 1.5 m.
    const float gap = Flat(object->GetTransform().Position(), player->GetTransform().Position());
    EXPECT_GT(object->GetTransform().Position().z, 5.0f) << "it came along";
    EXPECT_LT(gap, 2.0f) << "caught up";
    EXPECT_GT(gap, 1.0f) << "but not onto the player's heels";
}

}  // namespace
}  // namespace combat_test
