/*
 * Checks how transforms place objects in a parent-child tree and how change counters report edits
 * to that tree. The first tests build small hierarchies and compare world and local placement,
 * child order, name lookup, active state and parenting rules with hand-worked values. The last two
 * are table driven: a row applies one change to a freshly built hierarchy, and the counters read
 * before and after are compared with the flags in that row. Destroyed objects leave only at the
 * end of a frame, so those loops run a frame before the next row starts.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using TransformTest = testing_support::EngineTest;

// Compares by distance, so rounding from quaternion and trigonometric maths passes as long as the
// points lie within 0.0001 of each other. The failure text adds the actual coordinates, since the
// distance alone would not show which axis is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// With the parent at x = 10, turned 90 degrees about Y and scaled by 2, the child's local (0, 0,
// 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then shifted to (12, 0, 0). Scaling, turning and
// shifting in another order would give a different point.
TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    auto* parent = GameObject::Create("P");
    auto& p = parent->GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetRotation(AngleAxis(90, {0, 1, 0}));
    p.SetLocalScale({2, 2, 2});
    auto& c = GameObject::Create("C", &p)->GetTransform();
    c.SetLocalPosition({0, 0, 1});
    ExpectNear(c.Position(), {12, 0, 0}, "child position");
    ExpectNear(c.Forward(), {1, 0, 0}, "forward turns with the parent");
    ExpectNear(p.InverseTransformPoint(c.Position()), {0, 0, 1}, "inverse point");
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");
    ExpectNear(p.TransformVector({0, 0, 1}), {2, 0, 0}, "vector keeps scale");
    // The child's world position was already read above, so this move shows that a parent's change
    // reaches a child whose placement has been computed once: 12 becomes 2.
    p.SetPosition({0, 0, 0});
    ExpectNear(c.Position(), {2, 0, 0}, "cached world values follow the parent");
}

// By default SetParent recomputes the local values so that the object stays where it is in the
// world. Passing false keeps the local values, so the world placement follows the new parent
// instead. Detaching with nullptr also keeps the world placement.
TEST_F(TransformTest, SetParentKeepsTheWorldPlacementUnlessAskedNotTo) {
    auto& a = GameObject::Create("A")->GetTransform();
    a.SetPosition({5, 0, 0});
    a.SetRotation(AngleAxis(45, {0, 1, 0}));
    auto& b = GameObject::Create("B")->GetTransform();
    b.SetPosition({1, 2, 3});
    b.SetParent(&a);
    ExpectNear(b.Position(), {1, 2, 3}, "kept");
    auto& c = GameObject::Create("C")->GetTransform();
    c.SetLocalPosition({1, 0, 0});
    c.SetParent(&a, false);
    ExpectNear(c.LocalPosition(), {1, 0, 0}, "local kept instead");
    EXPECT_EQ(a.ChildCount(), 2u);
    b.SetParent(nullptr);
    ExpectNear(b.Position(), {1, 2, 3}, "back at the root");
    EXPECT_EQ(SceneManager::ActiveScene().RootObjects().back(), &b.Owner()) << "joins the roots last";
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    auto& root = GameObject::Create("Root")->GetTransform();
    auto& a = GameObject::Create("a", &root)->GetTransform();
    GameObject::Create("b", &root);
    GameObject::Create("leaf", &a);
    // The children start as a, b and become b, a, which gives a the index 1. Setting index 0 later
    // restores the first order.
    a.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0)->Owner().Name(), "b");
    EXPECT_EQ(a.SiblingIndex(), 1);
    EXPECT_EQ(root.Find("a/leaf")->Owner().Name(), "leaf");
    EXPECT_EQ(root.Find("missing"), nullptr);
    a.SetSiblingIndex(0);
    EXPECT_EQ(root.GetChild(0), &a);
}

// The child's own flag and its state in the hierarchy are separate. Parenting changes only the
// second, so ActiveSelf stays true while the inactive parent switches the child off.
TEST_F(TransformTest, ParentingUnderAnInactiveParentDeactivatesInTheHierarchy) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = GameObject::Create("C");
    EXPECT_TRUE(child->ActiveInHierarchy());
    child->GetTransform().SetParent(&parent->GetTransform());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
    auto& t = GameObject::Create("T")->GetTransform();
    t.SetPosition({1, 0, 1});
    // The target minus the position is (0, 0, 4), so forward becomes +Z. The second target gives
    // (-4, 0, 0), a quarter turn to -X that must leave up unchanged.
    t.LookAt({1, 0, 5});
    ExpectNear(t.Forward(), {0, 0, 1}, "ahead");
    t.LookAt({-3, 0, 1});
    ExpectNear(t.Forward(), {-1, 0, 0}, "left");
    ExpectNear(t.Up(), {0, 1, 0}, "up stays up");
}

TEST_F(TransformTest, ReparentingIntoADescendantIsRefused) {
    auto& a = GameObject::Create("A")->GetTransform();
    auto& b = GameObject::Create("B", &a)->GetTransform();
    // b is already a child of a, so accepting this would make a loop in the tree. The call must
    // leave both existing links as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

// Two counters are compared. WorldRevision belongs to one transform and changes when its world
// placement does, including through its parent. ChangeEpoch is shared by all transforms and also
// changes for another object's move or a layer change, which leave the child's revision alone.
TEST_F(TransformTest, RevisionsChangeWithEveryWorldMoveAndOnlyThen) {
    struct Case {
        const char* name;
        std::function<void(Transform& parent, Transform& child, Transform& other)> change;
        bool childMoves;
        bool somethingChanges;
    };
    const Case cases[] = {
        {"nothing", [](Transform&, Transform&, Transform&) {}, false, false},
        {"reading the placement", [](Transform&, Transform& c, Transform&) { (void)c.Position(); }, false,
         false},
        {"its own move", [](Transform&, Transform& c, Transform&) { c.SetLocalPosition({1, 2, 3}); }, true,
         true},
        {"its parent's turn", [](Transform& p, Transform&, Transform&) { p.Rotate({0, 30, 0}); }, true, true},
        {"two moves in a row",
         [](Transform&, Transform& c, Transform&) {
             c.SetLocalPosition({1, 0, 0});
             c.SetLocalScale({2, 2, 2});
         },
         true, true},
        {"a new parent", [](Transform&, Transform& c, Transform& o) { c.SetParent(&o, false); }, true, true},
        {"another object's move", [](Transform&, Transform&, Transform& o) { o.SetPosition({5, 0, 0}); },
         false, true},
        {"a layer change", [](Transform&, Transform& c, Transform&) { c.Owner().SetLayer(4); }, false, true},
    };
    for (const auto& c : cases) {
        auto* parent = GameObject::Create("Parent");
        auto* child = GameObject::Create("Child", &parent->GetTransform());
        auto* other = GameObject::Create("Other");
        Transform& moved = child->GetTransform();
        const std::uint32_t before = moved.WorldRevision();
        (void)other->GetTransform().WorldRevision();  // as a system that mirrors it would have
        // Taken after both revision reads, so that only the row's own change can account for a
        // difference.
        const std::uint64_t epoch = Transform::ChangeEpoch();
        c.change(parent->GetTransform(), moved, other->GetTransform());
        EXPECT_EQ(moved.WorldRevision() != before, c.childMoves) << c.name;
        EXPECT_EQ(Transform::ChangeEpoch() != epoch, c.somethingChanges) << c.name;
        Destroy(parent);
        Destroy(other);
        Frames(1);
    }
}

// TreeRevision covers an object and what lies below it, so a change at the leaf also shows at the
// root, while a reordering beside the leaf shows only at the root. Moves and layer changes do not
// count as changes of shape. Deactivating a parent does count for the leaf, whose active state in
// the hierarchy flips with it.
TEST_F(TransformTest, TreeRevisionsMoveWithEveryChangeOfShapeInTheSubtree) {
    struct Probe : Component {};
    struct Tree {
        GameObject* root;
        GameObject* mid;
        GameObject* leaf;
        GameObject* side;
        GameObject* other;
        Probe* probe;
    };
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
        // Whether the revision of the root, the leaf and the separate tree should differ
        // afterwards. Moving the leaf across sets all three, as one tree loses it and the other
        // gains it.
        bool rootMoves, leafMoves, otherMoves;
    };
    const Case cases[] = {
        {"nothing", [](Tree&) {}, false, false, false},
        {"a move", [](Tree& t) { t.leaf->GetTransform().SetLocalPosition({1, 2, 3}); }, false, false, false},
        {"a layer change", [](Tree& t) { t.leaf->SetLayer(3); }, false, false, false},
        {"the leaf deactivated", [](Tree& t) { t.leaf->SetActive(false); }, true, true, false},
        {"its parent deactivated", [](Tree& t) { t.mid->SetActive(false); }, true, true, false},
        {"a sibling moved first", [](Tree& t) { t.side->GetTransform().SetAsFirstSibling(); }, true, false,
         false},
        {"the leaf moved to another tree",
         [](Tree& t) { t.leaf->GetTransform().SetParent(&t.other->GetTransform()); }, true, true, true},
        {"a child created", [](Tree& t) { GameObject::Create("New", &t.leaf->GetTransform()); }, true, true,
         false},
        {"a component added", [](Tree& t) { t.leaf->AddComponent<Probe>(); }, true, true, false},
        {"a component disabled", [](Tree& t) { t.probe->SetEnabled(false); }, true, true, false},
        {"a component destroyed", [](Tree& t) { Destroy(t.probe); }, true, true, false},
        {"an object destroyed", [](Tree& t) { Destroy(t.side); }, true, false, false},
    };
    for (const auto& c : cases) {
        Tree t{};
        t.root = GameObject::Create("Root");
        t.mid = GameObject::Create("Mid", &t.root->GetTransform());
        t.leaf = GameObject::Create("Leaf", &t.mid->GetTransform());
        t.side = GameObject::Create("Side", &t.root->GetTransform());
        t.other = GameObject::Create("Other");
        // Attached before the revisions are read, so the rows that disable or destroy a component
        // have one to act on without the adding itself being counted.
        t.probe = t.leaf->AddComponent<Probe>();
        // Lets the new objects go through a frame first, so anything that frame does to them falls
        // before the starting revisions are read.
        Frames(1);
        const std::uint64_t root = t.root->TreeRevision(), leaf = t.leaf->TreeRevision(),
                            other = t.other->TreeRevision();
        c.change(t);
        Frames(1);  // destruction takes effect at the end of the frame
        EXPECT_EQ(t.root->TreeRevision() != root, c.rootMoves) << c.name;
        EXPECT_EQ(t.leaf->TreeRevision() != leaf, c.leafMoves) << c.name;
        EXPECT_EQ(t.other->TreeRevision() != other, c.otherMoves) << c.name;
        Destroy(t.root);
        Destroy(t.other);
        Frames(1);
    }
}

}  // namespace
