/*
 * Builds the scene that attack tests share: a player with an inventory and an attack controller, a
 * small pool of tool bubbles and targets made on demand. The controller's start and stop events
 * are noted in the fixture, so a test can act and then read what was raised. Targets are put on
 * the one layer the controller is told to attack.
 */
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Json.h"
#include "game/player/AttackableComponent.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/player/ToolDisplay.h"
#include "game/player/ToolRequirementDisplayManager.h"
#include "tests/support/GameFixture.h"

namespace attack_test {

// Used both for the controller's attack layers and for new targets; if the two differed, the
// targets would not be on an attacked layer.
constexpr int kTargetLayer = 9;

// A target with a given tool and health.
class Target : public AttackableComponent {
public:
    ToolType tool = ToolType::Axe;
    int maxHealth = 3;
    // Counts the calls to OnLoseHealth, not the amount of health lost.
    int losses = 0;
    ToolType RequiredAttackTool() const override { return tool; }
    int MaxHealth() const override { return maxHealth; }

protected:
    void OnLoseHealth(int) override { ++losses; }
    void OnHealthDepleted() override {}
    // A cube 2 units wide around the object, so it moves along with the target.
    engine::Bounds GetBounds() const override {
        return engine::Bounds(GetTransform().Position(), glm::vec3(2.0f));
    }
};

// An inventory, an attack controller on the target layer and a bubble pool of two.
class AttackTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The registry is used right after the base set-up, which is why that runs first.
        registry->Class<Target>("Target").Base<AttackableComponent>();
        auto* bubbles = engine::GameObject::Create("Bubbles");
        // Kept inactive until the pool has its size and template and the manager has its pool; the
        // components would otherwise wake with empty fields.
        bubbles->SetActive(false);
        pool = bubbles->AddComponent<Tool::ToolRequirementDisplayPool>();
        pool->totalObjectsToPool = 2;
        // A minimal bubble: one object with a ToolDisplay and no visuals or animation.
        pool->templ = engine::Template::FromDocument(
            engine::Json::parse(R"({"root": {"name": "Bubble", "components": [{"type": "ToolDisplay"}]}})"),
            "test");
        auto* manager = bubbles->AddComponent<Tool::ToolRequirementDisplayManager>();
        manager->toolRequirementDisplayPool = pool;
        // From here the pool holds its bubbles, which the loop below needs.
        bubbles->SetActive(true);
        // The hide animation of a real bubble ends by handing it back.
        for (auto& bubble : pool->AllPooledObjects()) {
            auto* display = bubble.Get();
            // Without this, a hidden bubble would not be given back and the pool of two would soon
            // run out. The pointer is captured by value because the loop variable is gone when the
            // event fires.
            display->hideEvent.AddListener([display] { display->OnHideComplete(); });
        }

        auto* player = engine::GameObject::Create("Player");
        inventory = player->AddComponent<Player::PlayerToolsInventory>();
        controller = player->AddComponent<Player::PlayerAttackController>();
        controller->toolsInventory = inventory;
        Zelk::General::SingleLayer layer;
        layer.Set(kTargetLayer);
        controller->attackLayers.push_back(layer);
        // Entries are in the order of the attacks, and a target attacked twice is listed twice.
        controller->startAttackEvent.AddListener([this](AttackableComponent* t) { started.push_back(t); });
        controller->stopAttackEvent.AddListener([this] { ++stops; });
    }

    Target* MakeTarget(const char* name, ToolType tool, int health) {
        auto* object = engine::GameObject::Create(name);
        object->SetLayer(kTargetLayer);
        // Tool and health are set after the component is added, in place of its defaults of Axe
        // and 3.
        auto* target = object->AddComponent<Target>();
        target->tool = tool;
        target->maxHealth = health;
        object->AddComponent<engine::BoxCollider>();
        return target;
    }
    // Looks the collider up by its base type, which finds the box that MakeTarget added.
    static engine::Collider* ColliderOf(AttackableComponent* target) {
        return target->GetGameObject().GetComponent<engine::Collider>();
    }

    Tool::ToolRequirementDisplayPool* pool = nullptr;
    Player::PlayerToolsInventory* inventory = nullptr;
    Player::PlayerAttackController* controller = nullptr;
    std::vector<AttackableComponent*> started;
    int stops = 0;
};

}  // namespace attack_test
