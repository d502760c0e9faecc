/*
 * Checks two kinds of object pool. The plain pool hands out the first free member, makes another
 * when none is free, and takes members back through Release. The component pool is filled once,
 * when its object wakes, and has a fixed size. It learns that a member is free again from the
 * member itself, whose end-of-life callback leads the pool to deactivate it and tell its own
 * listeners.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Json.h"
#include "game/pool/ObjectPool.h"
#include "game/pool/Pool.h"
#include "tests/support/GameFixture.h"

namespace {

struct Counter : Pool::IResettable {
    int resets = 0;
    void Reset() override { ++resets; }
};

class Pooled : public engine::Behaviour, public Pool::IResettable, public Zelk::General::IPoolObject {
public:
    // Being inactive is this type's reset state, which is why freshly built pool members start out
    // inactive.
    void Reset() override { GetGameObject().SetActive(false); }
    engine::CallbackList<Zelk::General::IPoolObject*>& LifespanEndAction() override { return ends; }
    void OnReturnToPool() override { ++returns; }
    void End() { ends.Invoke(this); }
    engine::CallbackList<Zelk::General::IPoolObject*> ends;
    int returns = 0;
};

class PooledPool : public Zelk::General::ObjectPoolGeneric<Pooled> {
public:
    std::shared_ptr<engine::Template> original;
    std::shared_ptr<engine::Template> ObjectOriginal() const override { return original; }
};

class PoolTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registry->Class<Pooled>("Pooled").Base<engine::Behaviour>();
        // The template finds its component by the registered type name, so the registration above
        // has to come first.
        original = engine::Template::FromDocument(
            engine::Json::parse(R"({"root": {"name": "X", "components": [{"type": "Pooled"}]}})"), "test");
    }
    std::shared_ptr<engine::Template> original;
};

TEST_F(PoolTest, AllocateHandsOutTheFirstFreeMemberAndGrowsWhenAllAreOut) {
    Pool::Pool<Counter> pool(std::make_unique<Pool::Factory<Counter>>());
    ASSERT_EQ(pool.members.size(), 5u);
    for (auto* member : pool) EXPECT_EQ(member->resets, 1) << "members start in their reset state";
    std::vector<Counter*> out;
    for (int i = 0; i < 6; ++i) out.push_back(pool.Allocate());
    EXPECT_EQ(pool.members.size(), 6u);
    EXPECT_EQ(out[5], pool.members[5]);
    pool.Release(out[1]);
    pool.Release(out[1]);
    // One reset when the member was made plus two releases gives 3; Allocate itself does not
    // reset.
    EXPECT_EQ(out[1]->resets, 3) << "a double release resets twice";
    // Six were out and one came back. The second release of the same member takes nothing further
    // off the list.
    EXPECT_EQ(pool.unavailable.size(), 5u);
    EXPECT_EQ(pool.Allocate(), out[1]);
}

TEST_F(PoolTest, TemplateMembersAreNamedInOrderAndDestroyedOnesAreDroppedNotHandedOut) {
    Pool::Pool<Pooled> pool(std::make_unique<Pool::TemplateFactory<Pooled>>(original), 2);
    ASSERT_EQ(pool.members.size(), 2u);
    EXPECT_EQ(pool.members[0]->GetGameObject().Name(), "X0");
    EXPECT_EQ(pool.members[1]->GetGameObject().Name(), "X1");
    EXPECT_FALSE(pool.members[0]->GetGameObject().ActiveSelf());
    engine::Destroy(&pool.members[0]->GetGameObject());
    Frames(1);
    Pooled* next = pool.Allocate();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetGameObject().Name(), "X1");
    // The destroyed X0 left the list and X1 was free, so no replacement was made.
    EXPECT_EQ(pool.members.size(), 1u);
}

TEST_F(PoolTest, ObjectPoolNeverGrowsAndTakesBackWhatEndsItsLifespan) {
    auto* object = engine::GameObject::Create("Pool");
    auto* parent = engine::GameObject::Create("Parent");
    // The pool reads its size, parent and template on waking, so they are set while the object is
    // inactive.
    object->SetActive(false);
    auto* pool = object->AddComponent<PooledPool>();
    pool->original = original;
    pool->totalObjectsToPool = 3;
    pool->poolParent = parent;
    int ended = 0;
    pool->objectEndLifespanEvent.AddListener([&](const engine::Ref<Pooled>&) { ++ended; });
    object->SetActive(true);
    ASSERT_EQ(parent->GetTransform().ChildCount(), 3u);
    EXPECT_EQ(pool->GetAvailableObjectsRemaining(), 3);
    Pooled* a = pool->GetFirstAvailableObject();
    pool->GetFirstAvailableObject();
    pool->GetFirstAvailableObject();
    EXPECT_EQ(pool->GetFirstAvailableObject(), nullptr);
    a->End();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool->GetFirstAvailableObject(), a);
    parent->SetActive(false);
    // All three members are out at this point. They count as available because use is judged by
    // being active in the hierarchy, not by a record of what was handed out.
    EXPECT_EQ(pool->GetAvailableObjectsRemaining(), 3) << "nothing under an inactive parent is in use";
}

}  // namespace
