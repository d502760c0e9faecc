/*
 * Gives a generator its look, health, tool and yield by looking up its generatorType in
 * ResourceGeneratorDataAccessor, and answers the blows it takes. OnStart builds the look through
 * RefreshVisual; later OnLoseHealth and OnHealthDepleted pass each blow on to that look's hooks.
 * RegrowingGenerator builds on the same steps, calling RefreshVisual again for a fresh look once
 * the generator has regrown.
 */
#include "game/resource/ResourceGenerator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "game/data/ResourceGeneratorDataAccessor.h"
#include "game/player/DamageNumbers.h"
#include "game/resource/ResourceGeneratorVisual.h"

namespace Resource {

using Data::ResourceGeneratorDataAccessor;

const std::vector<ResourceYield>& ResourceGenerator::ItemYields() const {
    return ResourceGeneratorDataAccessor::GetItemYields(generatorType);
}

ToolType ResourceGenerator::RequiredAttackTool() const {
    return ResourceGeneratorDataAccessor::GetHarvestTool(generatorType);
}

int ResourceGenerator::MaxHealth() const {
    return ResourceGeneratorDataAccessor::GetHealth(generatorType);
}

void ResourceGenerator::OnStart() {
    AttackableComponent::OnStart();
    RefreshVisual();
}

void ResourceGenerator::RefreshVisual() {
    // With no look assigned, one already placed under a child is adopted, so that it is removed
    // below instead of standing inside the new one.
    if (!resourceGeneratorVisual) {
        for (auto* child : GetTransform().Children()) {
            if (auto* found = child->Owner().GetComponentInChildren<ResourceGeneratorVisual>(true)) {
                resourceGeneratorVisual = found;
                break;
            }
        }
    }
    if (auto* old = resourceGeneratorVisual.Get()) engine::Destroy(&old->GetGameObject());
    resourceGeneratorVisual = nullptr;
    // An undefined kind ends up with no look and keeps its object name.
    if (generatorType == ResourceGeneratorType::Undefined) return;
    auto visualTemplate = ResourceGeneratorDataAccessor::GetVisual(generatorType);
    auto* look = visualTemplate
                     ? engine::Instantiate<ResourceGeneratorVisual>(*visualTemplate, &GetTransform())
                     : nullptr;
    if (look) {
        look->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        // glm's quaternion constructor takes w first, so this is the identity: no rotation
        // relative to the generator.
        look->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        resourceGeneratorVisual = look;
        // The reference is set before the hook runs, so a listener that asks the generator for its
        // look gets the new one.
        look->spawnedEvent.Invoke();
    }
    GetGameObject().SetName("ResourceGenerator" + std::string(ToString(generatorType)));
}

// The number rises from the top of what was struck, where the player's eye already is.
void ResourceGenerator::OnLoseHealth(int amount) {
    // For a look reaching from height 0 to 3, the centre is 1.5 and the extent 1.5, which puts the
    // number at 3. Without a look the box has no size and the number starts at the generator's
    // position.
    const engine::Bounds box = GetBounds();
    Combat::DamageNumbers::Show(static_cast<float>(amount),
                                box.center + glm::vec3(0.0f, box.extents.y, 0.0f));
    if (auto* look = resourceGeneratorVisual.Get()) look->damageEvent.Invoke();
}

void ResourceGenerator::OnHealthDepleted() {
    HealthDepletedAction.Invoke(this);
    if (auto* look = resourceGeneratorVisual.Get()) look->depletedEvent.Invoke();
    // A spent generator should no longer be touched or struck; RegrowingGenerator::Regrow switches
    // the colliders on again.
    for (auto* collider : GetGameObject().GetComponentsInChildren<engine::Collider>(false))
        collider->SetEnabled(false);
}

engine::Bounds ResourceGenerator::GetBounds() const {
    if (auto* look = resourceGeneratorVisual.Get()) return look->CalculateBounds();
    return engine::Bounds(GetTransform().Position(), glm::vec3(0.0f));
}

bool ResourceGenerator::TryGetResourceFromCollider(engine::Collider* collider,
                                                   ResourceGenerator*& generator) {
    generator = collider ? collider->GetGameObject().GetComponentInParent<ResourceGenerator>(true) : nullptr;
    return generator != nullptr;
}

void ResourceGenerator::Reset() {
    // The list is static and shared by all generators, so this drops every subscriber at once.
    HealthDepletedAction.Clear();
}

}  // namespace Resource
