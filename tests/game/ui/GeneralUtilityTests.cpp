/*
 * Checks small helpers on their own: a layer index with its mask, colour comparison and blending,
 * per-platform objects and ids, and transform utilities. The layer and colour tests work on plain
 * values and need no engine. The platform tests run with Android set as the platform, and the
 * transform tests build small hierarchies and read them back without stepping a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "game/ui/ColorHelper.h"
#include "game/ui/PlatformObjectEnabler.h"
#include "game/ui/SingleLayer.h"
#include "game/ui/TransformExtensions.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using namespace Zelk::General;

namespace {

TEST(SingleLayer, AcceptsOnlyLayersOneToThirtyOne) {
    struct Case {
        int set;
        int index;
        unsigned mask;
    };
    // The cases run in order on one object, so a refused value shows as the previous index: after
    // Set(8), the values 0, 32 and -1 all leave 8. The mask is 1 shifted left by the index, so 8
    // gives 256.
    const Case cases[] = {{8, 8, 256},  {0, 8, 256},        {32, 8, 256},
                          {-1, 8, 256}, {31, 31, 1u << 31}, {1, 1, 2}};
    SingleLayer layer;
    // A new object has the mask of layer 0, although Set(0) is refused afterwards.
    EXPECT_EQ(layer.Mask(), 1u);
    for (const auto& c : cases) {
        layer.Set(c.set);
        EXPECT_EQ(layer.LayerIndex(), c.index) << "Set(" << c.set << ")";
        EXPECT_EQ(layer.Mask(), c.mask) << "Set(" << c.set << ")";
    }
}

TEST(ColorHelper, ExactAndApproximateComparisonsIgnoreAlpha) {
    Color a(0.1f, 0.2f, 0.3f, 1), b(0.1f, 0.2f, 0.3f, 0);
    EXPECT_TRUE(ColorHelper::CompareColoursIgnoringAlpha(a, b));
    Color nudged = b;
    // The next representable float is the smallest possible change, enough to fail the exact
    // comparison but not the approximate one.
    nudged.r = std::nextafter(nudged.r, 1.0f);
    EXPECT_FALSE(ColorHelper::CompareColoursIgnoringAlpha(a, nudged));
    EXPECT_TRUE(ColorExtensions::CompareButIgnoreAlpha(a, nudged));
}

TEST(ColorHelper, StepsAndBlendsComponentWise) {
    // Each component moves at most 0.25 on its own: red goes from 0 to 0.25 and green from 1 down
    // to 0.75, while blue is only 0.05 away and lands on its target.
    Color moved = ColorHelper::MoveToward(Color(0, 1, 0.5f, 0), Color(1, 0, 0.55f, 1), 0.25f);
    EXPECT_FLOAT_EQ(moved.r, 0.25f);
    EXPECT_FLOAT_EQ(moved.g, 0.75f);
    EXPECT_FLOAT_EQ(moved.b, 0.55f) << "never past the target";
    Color blended(0, 0, 0, 0);
    // The first argument is changed in place. An unclamped strength of 3 would overshoot to 3 in
    // each component.
    ColorExtensions::Lerp(blended, Color(1, 1, 1, 1), 3.0f);
    EXPECT_EQ(blended, Color(1, 1, 1, 1)) << "strength is clamped to 1";
    ColorExtensions::UpdateAlpha(blended, 0.5f);
    EXPECT_FLOAT_EQ(blended.a, 0.5f);
}

class PlatformTest : public testing_support::GameTest {
protected:
    // Makes Android the current platform whatever machine runs the tests.
    EngineSettings Settings() override {
        EngineSettings settings;
        settings.platform = PlatformKind::Android;
        return settings;
    }
};

TEST_F(PlatformTest, TheEnablerShowsOnlyTheRunningPlatformsObjects) {
    auto* android = GameObject::Create("AndroidOnly");
    auto* iphone = GameObject::Create("IPhoneOnly");
    // Both objects start in the opposite state from the expected one, so the enabler has to switch
    // one on and the other off.
    android->SetActive(false);
    auto* holder = GameObject::Create("Enabler");
    // The holder stays inactive while the list is filled. Activating it is what makes the enabler
    // act, and the results are read without a frame in between.
    holder->SetActive(false);
    auto* enabler = holder->AddComponent<PlatformObjectEnabler>();
    enabler->platformEnableObjectsInfos = {{PlatformKind::IPhone, {iphone}},
                                           {PlatformKind::Android, {android}}};
    holder->SetActive(true);
    EXPECT_TRUE(android->ActiveSelf());
    EXPECT_FALSE(iphone->ActiveSelf());
}

TEST_F(PlatformTest, PlatformIdsAreLookedUpAndAppendedPerPlatform) {
    PlatformIDCollection ids;
    EXPECT_FALSE(ids.IdForCurrentPlatform().has_value());
    ids.SetPlatformId(PlatformKind::Android, "a");
    ids.SetPlatformId(PlatformKind::IPhone, "x");
    ASSERT_EQ(ids.platformSpecificIds.size(), 2u);
    EXPECT_EQ(ids.IdForCurrentPlatform(), "a");
    // Setting a platform a second time replaces its entry, so the size stays at 2.
    ids.SetPlatformId(PlatformKind::Android, "b");
    EXPECT_EQ(ids.platformSpecificIds.size(), 2u);
    EXPECT_EQ(ids.IdForCurrentPlatform(), "b");
}

using TransformUtilityTest = testing_support::GameTest;

TEST_F(TransformUtilityTest, LayerChangesReachInactiveDescendants) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", &root->GetTransform());
    auto* grandchild = GameObject::Create("Grandchild", &child->GetTransform());
    // An inactive child puts the grandchild out of the active hierarchy, so the layer change must
    // walk down regardless of active state.
    child->SetActive(false);
    ChangeObjectLayer::ChangeLayer(*root, 9);
    EXPECT_EQ(root->Layer(), 9);
    EXPECT_EQ(grandchild->Layer(), 9);
}

TEST_F(TransformUtilityTest, SyncToCopiesWorldPlacementAndLocalScaleAndKeepsTheParent) {
    auto& ownParent = GameObject::Create("OwnParent")->GetTransform();
    // The parent's scale of 2 separates local from world scale: to reach a world scale of 3 under
    // it, the object needs a local scale of 1.5.
    ownParent.SetLocalScale({2, 2, 2});
    auto& object = GameObject::Create("Object", &ownParent)->GetTransform();
    auto& otherParent = GameObject::Create("OtherParent")->GetTransform();
    otherParent.SetPosition({5, 0, 0});
    auto& other = GameObject::Create("Other", &otherParent)->GetTransform();
    other.SetLocalPosition({0, 1, 0});
    other.SetLocalRotation(AngleAxis(30, {0, 1, 0}));
    other.SetLocalScale({3, 3, 3});
    TransformExtensions::SyncTo(object, other);
    EXPECT_EQ(object.Parent(), &ownParent);
    // The other parent's (5, 0, 0) plus the local (0, 1, 0) gives (5, 1, 0).
    EXPECT_NEAR(glm::distance(object.Position(), glm::vec3(5, 1, 0)), 0, 1e-5);
    EXPECT_NEAR(Angle(object.Rotation(), other.Rotation()), 0, 1e-3);
    EXPECT_NEAR(object.LossyScale().x, 3, 1e-5);
    TransformExtensions::SetPosY(object, -2);
    EXPECT_NEAR(object.Position().y, -2, 1e-5);
    EXPECT_NEAR(object.Position().x, 5, 1e-5);
}

}  // namespace
