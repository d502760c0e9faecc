/*
 * Sets and clears entries in the layer pair table that Physics keeps as static state, and checks
 * its symmetry, its range and its return to the default. AnyPairIgnored scans the full table, so a
 * test can show that nothing was left set.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class CollisionMatrixTest : public testing_support::EngineTest {};

bool AnyPairIgnored() {
    for (int a = 0; a < LayerCount; ++a)
        for (int b = 0; b < LayerCount; ++b)
            if (Physics::GetIgnoreLayerCollision(a, b)) return true;
    return false;
}

TEST_F(CollisionMatrixTest, IgnoringAPairWorksBothWaysAndTouchesNoOtherPair) {
    EXPECT_FALSE(AnyPairIgnored()) << "every layer pair collides at the start";
    EXPECT_EQ(Physics::GetLayerCollisionMask(9), LayerMask::Everything());

    Physics::IgnoreLayerCollision(3, 7);
    // 31 is the last valid layer, and a layer paired with itself is a single entry, so its mask
    // loses just its own bit.
    Physics::IgnoreLayerCollision(31, 31);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 7));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 3));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(31, 31));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(7, 8));
    EXPECT_EQ(Physics::GetLayerCollisionMask(3), LayerMask::Everything().Remove(7));
    EXPECT_EQ(Physics::GetLayerCollisionMask(7), LayerMask::Everything().Remove(3));
    EXPECT_EQ(Physics::GetLayerCollisionMask(31), LayerMask::Everything().Remove(31));

    Physics::IgnoreLayerCollision(7, 3, false);
    Physics::IgnoreLayerCollision(31, 31, false);
    EXPECT_FALSE(AnyPairIgnored());
}

TEST_F(CollisionMatrixTest, LayersOutsideTheRangeAreRefused) {
    LogCapture log;
    Physics::IgnoreLayerCollision(-1, 2);
    // 32 is one past the last layer. A refused pair writes nothing, and reading such a layer gives
    // false and an empty mask.
    Physics::IgnoreLayerCollision(2, 32);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot set the collision of layers 2 and 32"));
    EXPECT_FALSE(AnyPairIgnored());
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(2, 32));
    EXPECT_EQ(Physics::GetLayerCollisionMask(32), LayerMask::Nothing());
}

TEST_F(CollisionMatrixTest, TheStaticResetRestoresTheDefaultMatrix) {
    Physics::IgnoreLayerCollision(0, 5);
    StaticResets::RunAll();
    EXPECT_FALSE(AnyPairIgnored());
}

}  // namespace
