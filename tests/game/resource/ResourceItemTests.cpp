/*
 * Follows a harvest from the killing blow to the collected item. A depleted generator announces
 * itself through a shared action, and the enabled spawn manager answers by creating the items
 * around the marker. Shortly afterwards it pushes them outwards, and it reports each collection.
 * The tests also cover the conversion of an item into merge data and the delay before an item's
 * proximity trigger wakes. Frames last 1/60 s, and several checks sit just before or after a timed
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Json.h"
#include "game/idle/SetTimer.h"
#include "game/merge/MergeItemInfo.h"
#include "game/resource/ResourceGenerator.h"
#include "game/resource/ResourceItem.h"
#include "game/resource/ResourceItemConverter.h"
#include "game/resource/ResourceItemProximityColliderControl.h"
#include "game/resource/ResourceItemSpawnManager.h"
#include "tests/support/GameFixture.h"

namespace {

using Resource::ResourceGenerator;
using Resource::ResourceItem;
using Resource::ResourceItemSpawnManager;

// The numbers are ids within the document: rendererParent points to the child with id 5, collider
// to 3 and physicsBody to 4. Gravity is off, so any velocity the tests read comes from the push.
constexpr const char* kItemTemplate = R"({"root": {"id": 1, "name": "Item",
  "components": [{"type": "ResourceItem", "id": 2, "rendererParent": 5, "collider": 3, "physicsBody": 4},
                 {"type": "SphereCollider", "id": 3, "radius": 0.2},
                 {"type": "Rigidbody", "id": 4, "useGravity": false}],
  "children": [{"id": 5, "name": "Renderer"}]}})";

// Supplies a spawn manager with its template and parent, and records the collections it reports.
class BurstTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Registers a scene whose loader does nothing but report success, so the manager has a
        // loaded scene to live in without any scene file.
        engine::SceneManager::RegisterScene("Scenes/Field", [](const std::string&) { return true; });
        engine::SceneManager::LoadScene("Field");
        Frames(1);
        auto* object = engine::GameObject::Create("Harvest");
        manager = object->AddComponent<ResourceItemSpawnManager>();
        manager->resourceItemTemplate =
            engine::Template::FromDocument(engine::Json::parse(kItemTemplate), "test");
        // All spawned items go under this one object, which is where Items looks for them.
        manager->spawnParent = engine::GameObject::Create("Items");
        manager->spawnExplosionPower = 100.0f;
        manager->spawnExplosionUpwardLift = 1.0f;
        manager->OnResourceItemCollected.AddListener(
            [this](ResourceItem* item) { collected.push_back(item); });
    }
    // The marker stands 1 m above the generator, so a generator at (4, 0, 4) bursts around (4, 1,
    // 4).
    ResourceGenerator* MakeGenerator(ResourceGeneratorType type, glm::vec3 at) {
        auto* object = engine::GameObject::Create("Generator");
        object->GetTransform().SetPosition(at);
        auto* generator = object->AddComponent<ResourceGenerator>();
        generator->generatorType = type;
        auto* marker = engine::GameObject::Create("Marker", &object->GetTransform());
        marker->GetTransform().SetLocalPosition({0, 1, 0});
        generator->safeSpawnMarker = marker;
        return generator;
    }
    // Follows the order of the children, which the test on item names relies on.
    std::vector<ResourceItem*> Items() const {
        std::vector<ResourceItem*> items;
        for (auto* child : manager->spawnParent->GetTransform().Children())
            if (auto* item = child->Owner().GetComponent<ResourceItem>()) items.push_back(item);
        return items;
    }

    ResourceItemSpawnManager* manager = nullptr;
    std::vector<ResourceItem*> collected;
};

TEST_F(BurstTest, ABurstMakesTheRowsItemsInOrderAroundTheMarkerAndPushesThemOut) {
    ResourceGenerator* iron = MakeGenerator(ResourceGeneratorType::IronDeposit, {4, 0, 4});
    Frames(2);
    // Far more than any health in these tests, so a single call depletes the generator whatever
    // its kind.
    iron->IncrementHealth(-100);
    auto items = Items();
    std::vector<std::string> names;
    for (auto* item : items) names.push_back(item->GetGameObject().Name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"ResourceItemCoal_0", "ResourceItemCoal_0", "ResourceItemStone_0"}));
    for (auto* item : items) {
        // Items may appear up to 1 m from the marker; the small excess allows for rounding.
        EXPECT_LE(glm::distance(item->GetTransform().Position(), glm::vec3(4, 1, 4)), 1.0001f);
        EXPECT_EQ(item->rendererParent->GetTransform().ChildCount(), 1u) << "the item's model";
        EXPECT_EQ(glm::length(item->PhysicsBody()->Velocity()), 0.0f) << "no push before 0.05 s";
    }
    // Six frames are 0.1 s, safely beyond the 0.05 s at which the push comes.
    Frames(6);
    for (auto* item : items) {
        // Measured from a point 0.5 m below the generator. An item at (4.5, 1, 4) gives (0.5, 1.5,
        // 0), so a push along it goes up as well as out.
        const glm::vec3 away = item->GetTransform().Position() - glm::vec3(4, -0.5f, 4);
        EXPECT_GT(glm::dot(item->PhysicsBody()->Velocity(), away), 0.1f)
            << "pushed away from below the generator";
    }
}

TEST_F(BurstTest, AnItemCollectedBeforeThePushStaysPutAndItsCollectionIsReported) {
    ResourceGenerator* tree = MakeGenerator(ResourceGeneratorType::Tree, {0, 0, 0});
    Frames(2);
    tree->IncrementHealth(-100);
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    const glm::vec3 before = items[0]->GetTransform().Position();
    // Collected in the frame of the burst, before the push is due.
    items[0]->OnCollect();
    Frames(10);
    // Compared exactly, as an item that was collected must not move at all, even once the push
    // time has passed.
    EXPECT_EQ(items[0]->GetTransform().Position(), before);
    EXPECT_FALSE(items[0]->collider->Enabled());
    EXPECT_EQ(collected, (std::vector<ResourceItem*>{items[0]}));

    std::shared_ptr<Merge::MergeItemInfo> converted;
    auto* converter = engine::GameObject::Create("Converter")->AddComponent<ResourceItemConverter>();
    converter->onConverted.AddListener([&](std::shared_ptr<Merge::MergeItemInfo> info) { converted = info; });
    // A level other than zero is set, so the converter has to carry the item's own level over.
    items[1]->SetItem(ResourceItemType::Wood, 2);
    converter->ConvertItem(items[1]);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->Type(), ResourceItemType::Wood);
    EXPECT_EQ(converted->Level(), 2);
    EXPECT_EQ(converted->SlotId(), 0);
}

TEST_F(BurstTest, AManagerListensOnlyWhileEnabledSoOneOfAGoneSceneBurstsNothing) {
    ResourceGenerator* first = MakeGenerator(ResourceGeneratorType::Tree, {0, 0, 0});
    ResourceGenerator* second = MakeGenerator(ResourceGeneratorType::Tree, {5, 0, 0});
    Frames(2);
    // The first tree is felled while the manager is disabled, and its burst must make no items.
    manager->SetEnabled(false);
    first->IncrementHealth(-100);
    EXPECT_TRUE(Items().empty());
    // Enabled again first, so that the destruction has a live subscription to remove.
    manager->SetEnabled(true);
    engine::Destroy(&manager->GetGameObject());
    Frames(1);
    EXPECT_NO_THROW(second->IncrementHealth(-100));
    // No listener may be left on the shared action, or a later depletion would call into a manager
    // that is gone.
    EXPECT_EQ(ResourceGenerator::HealthDepletedAction.Count(), 0u);
}

TEST_F(BurstTest, TheProximityTriggerStaysOffForTheTimersDurationAfterEachSpawn) {
    auto* object = engine::GameObject::Create("Item");
    auto* trigger = object->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    auto* timer =
        engine::GameObject::Create("Timer", &object->GetTransform())->AddComponent<Zelk::General::SetTimer>();
    timer->timerDuration = 0.5f;
    auto* control = object->AddComponent<Resource::ResourceItemProximityColliderControl>();
    control->triggerCollider = trigger;
    control->triggerEnableTimer = timer;
    Frames(1);
    control->OnSpawn();
    // The duration is 0.5 s or 30 frames: after 27 the trigger must still be off, and after 33 it
    // must be on.
    Frames(27);
    EXPECT_FALSE(trigger->Enabled()) << "0.45 s";
    Frames(6);
    EXPECT_TRUE(trigger->Enabled()) << "0.55 s";
}

}  // namespace
