/*
 * Runs single enemies against the player by stepping game time and reading distances, health and
 * animator state. An enemy inside its aggro range walks to the player, stops within attack range,
 * swings, and takes health when the attack clip reaches its event, then waits out its cooldown.
 * Its own losses go to OnHealthChange and the last one to OnKilled, after which it is disabled,
 * shrinks and is destroyed. Cases that share one test destroy their enemy and run a frame first,
 * so the next case meets a single enemy.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Time.h"
#include "game/combat/HealthBar.h"
#include "game/scene/SceneHelper.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

using EnemyTest = CombatTest;

// The cases at 7.5 and 8.0 m sit on either side of the limit: a player at exactly the range is not
// chased.
TEST_F(EnemyTest, AnEnemyChasesOnlyAPlayerInsideItsAggroRange) {
    struct Case {
        float distance;  // metres from the player
        bool chases;
    };
    for (const Case& c : {Case{5.0f, true}, Case{7.5f, true}, Case{8.0f, false}, Case{12.0f, false}}) {
        SCOPED_TRACE(c.distance);
        auto* enemy = MakeEnemy({c.distance, 0, 0});
        Frames(2);
        const float before = FromPlayer(enemy);
        Seconds(2.0f);
        if (c.chases)
            EXPECT_LT(FromPlayer(enemy), before - 2.0f) << "walked toward the player, easing up to speed";
        else
            EXPECT_NEAR(FromPlayer(enemy), before, 0.01f) << "at or past the range it does nothing";
        engine::Destroy(&enemy->GetGameObject());
        Frames(1);
    }
}

// The player jumps from 0 to -15 on x, far outside the range. An enemy that then stops within 1 m
// of the old place is at least 14 m from the player, which the last limit of 13 m allows for.
TEST_F(EnemyTest, APlayerWhoLeavesTheAggroRangeIsGivenUpAtTheLastPlaceItWasSeen) {
    auto* enemy = MakeEnemy({6, 0, 0});
    Seconds(0.5f);
    const glm::vec3 lastSeen = player->GetTransform().Position();
    player->GetTransform().SetPosition({-15, 0, 0});
    Seconds(4.0f);
    EXPECT_LT(Flat(enemy->GetTransform().Position(), lastSeen), 1.0f)
        << "walked on to where it last saw the player";
    EXPECT_LT(Flat(enemy->agent->Destination(), lastSeen), 0.1f) << "no new destination once out of range";
    EXPECT_GT(FromPlayer(enemy), 13.0f);
}

// The times, in game seconds, at which the player lost health, each with the amount.
struct Blow {
    float at;
    int amount;
    glm::vec3 enemyAt;
};

// Blows are found by comparing the health after each frame, so a blow's time is known to one
// frame. At 60 frames a second the allowance of 0.1 s over the cooldown is about six frames.
TEST_F(EnemyTest, StrikesComeNoSoonerThanTheCooldownAndTheEnemyStandsBetweenThem) {
    auto* enemy = MakeEnemy({1.0f, 0, 0});
    std::vector<Blow> blows;
    int health = 10;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        Frames(1);
        if (player->CurrentHealth() != health) {
            blows.push_back({engine::Time::TimeSinceStart(), health - player->CurrentHealth(),
                             enemy->GetTransform().Position()});
            health = player->CurrentHealth();
        }
    }
    ASSERT_GE(blows.size(), 3u);
    for (std::size_t i = 1; i < blows.size(); ++i) {
        const float gap = blows[i].at - blows[i - 1].at;
        EXPECT_GE(gap, enemy->attackCooldown) << "blow " << i;
        EXPECT_LT(gap, enemy->attackCooldown + 0.1f) << "again as soon as the cooldown has passed";
        EXPECT_EQ(blows[i].amount, 1) << "level 0: one step of damage";
        EXPECT_LT(glm::length(blows[i].enemyAt - blows[i - 1].enemyAt), 0.01f)
            << "in range it stands from one swing to the next";
    }
}

// The swing's start is recognised by the agent stopping. From there the blow has to fall between
// 0.25 and 0.5 s, and the range is judged at that moment: a player who moves to x = -2 after the
// start is about 3 m away and loses nothing.
TEST_F(EnemyTest, TheBlowLandsAtTheAttackAnimationsEventAndMissesAPlayerWhoSteppedAway) {
    for (bool stepsAway : {false, true}) {
        SCOPED_TRACE(stepsAway ? "steps away" : "stays");
        player->SetHealth(10);
        player->GetTransform().SetPosition({0, 0, 0});
        auto* enemy = MakeEnemy({1.0f, 0, 0});
        int frames = 0;
        // Capped at 180 frames, so a swing that does not begin fails the assertion below instead
        // of hanging the test.
        while (!enemy->agent->IsStopped() && frames < 60 * 3) {
            Frames(1);
            ++frames;
        }
        ASSERT_TRUE(enemy->agent->IsStopped()) << "the swing began";
        EXPECT_EQ(player->CurrentHealth(), 10) << "nothing at the swing's start";
        if (stepsAway) player->GetTransform().SetPosition({-2.0f, 0, 0});
        Seconds(0.25f);
        EXPECT_EQ(player->CurrentHealth(), 10) << "nor before the blow's moment in the clip";
        Seconds(0.25f);
        EXPECT_EQ(player->CurrentHealth(), stepsAway ? 10 : 9);
        engine::Destroy(&enemy->GetGameObject());
        Frames(1);
    }
}

// The loss is (level + 1) * attackDamagePerLevel: (2 + 1) * 5 = 15 and (1 + 1) * 2 = 4. A distance
// of exactly 1.5 m, the attack range, is outside, while 1.49 m is inside.
TEST_F(EnemyTest, ABlowTakesDamagePerLevelFromAPlayerStrictlyInsideTheAttackRange) {
    struct Case {
        float distance;  // metres
        int level;
        int perLevel;
        int loss;
    };
    for (const Case& c :
         {Case{1.0f, 0, 1, 1}, Case{1.0f, 2, 5, 15}, Case{1.5f, 2, 5, 0}, Case{1.49f, 1, 2, 4}}) {
        SCOPED_TRACE(c.distance);
        // Twenty points keep the largest loss, 15, from killing the player, so the difference read
        // back is the whole blow.
        player->baseMaxHealth = 20;
        player->SetHealth(20);
        auto* enemy = MakeEnemy({c.distance, 0, 0}, false);
        enemy->level = c.level;
        enemy->attackDamagePerLevel = c.perLevel;
        enemy->aggroRange = 0.0f;  // stands, so only the direct call strikes
        Frames(1);
        enemy->AttackAnimationEvent();
        EXPECT_EQ(player->CurrentHealth(), 20 - c.loss);
        engine::Destroy(&enemy->GetGameObject());
        Frames(1);
    }
}

TEST_F(EnemyTest, EachLossTellsTheFractionAndHurtsAndTheKillTakesTheBarAway) {
    auto* enemy = MakeEnemy({10, 0, 0}, false);
    std::vector<float> fractions;
    enemy->OnHealthChange.Add([&](float fraction) { fractions.push_back(fraction); });
    int killed = 0;
    enemy->OnKilled.Add([&] { ++killed; });
    Frames(2);
    HealthBar* bar = nullptr;
    for (auto* found : Zelk::SceneHelper::GetComponentsInScene<HealthBar>(false)) bar = found;
    ASSERT_NE(bar, nullptr) << "cloned from Prefabs/HealthBar before the first frame";
    EXPECT_FLOAT_EQ(bar->Shown(), 1.0f);
    // Unlike the bare pointer, the Ref can be asked after the bar is destroyed and then reads as
    // empty.
    engine::Ref<HealthBar> barRef(bar);
    const int hurtLayer = enemy->animator->GetLayerIndex("Hurt Layer");
    const int hurt = engine::Animator::StringToHash("Hurt");
    for (int blow = 1; blow <= 2; ++blow) {
        enemy->IncrementHealth(-1);
        Frames(2);
        EXPECT_EQ(enemy->animator->GetCurrentStateInfo(hurtLayer).shortNameHash, hurt) << "blow " << blow;
        // Gives the hurt state time to run out. Without it the check after the kill could find the
        // hurt of the second blow.
        Seconds(0.5f);
    }
    EXPECT_EQ(fractions, (std::vector<float>{2.0f / 3.0f, 1.0f / 3.0f}));
    EXPECT_FLOAT_EQ(bar->Shown(), 1.0f / 3.0f);
    enemy->IncrementHealth(-1);
    EXPECT_EQ(fractions.size(), 2u) << "the killing blow tells the kill, not a fraction";
    EXPECT_EQ(killed, 1);
    Frames(2);
    EXPECT_NE(enemy->animator->GetCurrentStateInfo(hurtLayer).shortNameHash, hurt) << "no hurt on the kill";
    EXPECT_TRUE(enemy->animator->GetBool("Dead"));
    EXPECT_FALSE(barRef) << "the bar goes with the kill";
}

TEST_F(EnemyTest, ADeadEnemyShrinksAwayWhileDisabledAndLeavesADeathEffectAtItsPlace) {
    auto* manager = MakeManager();
    auto* enemy = MakeEnemy({10, 0, 4}, false);
    // A scale other than 1 shows that the effect takes its size from the enemy.
    enemy->GetTransform().SetLocalScale(glm::vec3(2.0f));
    Frames(2);
    ASSERT_EQ(manager->EnemiesInLevel().size(), 1u);
    engine::Ref<EnemyController> ref(enemy);
    enemy->SetHealth(1);
    enemy->IncrementHealth(-1);
    EXPECT_FALSE(enemy->Enabled());
    EXPECT_FALSE(enemy->collider->Enabled());
    EXPECT_TRUE(manager->EnemiesInLevel().empty()) << "off the list the moment it dies";
    Seconds(0.95f);
    EXPECT_FLOAT_EQ(enemy->GetTransform().LocalScale().x, 2.0f) << "lies a second first";
    Seconds(0.175f);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(enemy->GetTransform().LocalScale().x, 1.0f, 0.15f) << "half way through its 0.25 s shrink";
    Seconds(0.2f);
    EXPECT_FALSE(ref) << "gone after 1.25 s";
    PoolableParticleSystem* effect = nullptr;
    for (auto* each : Zelk::SceneHelper::GetComponentsInScene<PoolableParticleSystem>(false))
        if (each->GetGameObject().ActiveSelf()) effect = each;
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(glm::length(effect->GetTransform().Position() - glm::vec3(10, 0, 4)), 0.01f);
    EXPECT_FLOAT_EQ(effect->GetTransform().LocalScale().x, 2.0f);
    Seconds(2.0f);
    EXPECT_FALSE(effect->GetGameObject().ActiveSelf()) << "back in the pool when its particles stop";
}

}  // namespace
}  // namespace combat_test
