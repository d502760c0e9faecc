/*
 * Clears a camp of two enemies, waits out its respawn time and checks what comes back, then does
 * the same with the returned camp. The second round shows that a returned camp is complete: its
 * manager reports the clearing, starts a new timer and gives way to another manager in turn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/combat/CampRespawn.h"
#include "game/idle/OfflineTimerManager.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

using CampRespawnTest = CombatTest;

TEST_F(CampRespawnTest, ACampClearedComesBackAfterItsTimeAsANewManagerOverFreshEnemies) {
    auto* camp = engine::GameObject::Create("Camp");
    // Inactive until manager, time and setup are wired, so that the camp starts with all of them
    // in place.
    camp->SetActive(false);
    auto* respawn = camp->AddComponent<CampRespawn>();
    auto* manager = camp->AddComponent<EnemyManager>();
    respawn->manager = manager;
    respawn->respawnSeconds = 2.0f;
    auto* setup = engine::GameObject::Create("Setup", &camp->GetTransform());
    setup->SetActive(false);
    // Without agents they stay put, and at 10 and 12 m from the player they are outside the aggro
    // range of 8.
    for (float x : {10.0f, 12.0f}) MakeEnemy({x, 0, 0}, false, setup);
    manager->enemySetups.emplace_back(setup);
    int cleared = 0;
    camp->SetActive(true);
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        EnemyManager* current = respawn->CurrentManager();
        ASSERT_NE(current, nullptr);
        // Every manager has its own listeners, so the new one must be listened to again in each
        // round.
        current->onAllEnemiesCleared.AddListener([&] { ++cleared; });
        Frames(2);
        ASSERT_EQ(current->EnemiesInLevel().size(), 2u);
        // A copy, since a death may change the manager's own list during the loop.
        std::vector<engine::Ref<EnemyController>> enemies(current->EnemiesInLevel().begin(),
                                                          current->EnemiesInLevel().end());
        for (auto& enemy : enemies) {
            enemy->SetHealth(1);
            enemy->IncrementHealth(-1);
        }
        EXPECT_EQ(cleared, life + 1);
        EXPECT_TRUE(Zelk::IdleTime::OfflineTimerManager::HasTimer("EnemyCampRespawn"))
            << "counted by an offline timer, so closing the game does not stop it";
        Seconds(1.5f);
        EXPECT_EQ(respawn->CurrentManager(), current) << "not before its time";
        // 1.5 s and 1 s make 2.5 s, past the 2 s set above.
        Seconds(1.0f);
        EXPECT_EQ(respawn->Returns(), life + 1);
        EnemyManager* next = respawn->CurrentManager();
        ASSERT_NE(next, current);
        EXPECT_EQ(EnemyManager::Instance(), next);
        ASSERT_EQ(next->EnemiesInLevel().size(), 2u) << "the setup as it was authored";
        for (const auto& enemy : next->EnemiesInLevel()) {
            // The 3 that MakeEnemy gives, not the 1 set before the kill.
            EXPECT_EQ(enemy->CurrentHealth(), 3);
            EXPECT_FALSE(enemy->HasBeenDepleted());
        }
        EXPECT_FALSE(next->Cleared());
        EXPECT_FALSE(Zelk::IdleTime::OfflineTimerManager::HasTimer("EnemyCampRespawn"));
    }
}

}  // namespace
}  // namespace combat_test
