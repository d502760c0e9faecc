#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"

namespace engine {
class Collider;
}
class AttackableComponent;

// Turns the swinging tool's contacts into damage: one point per target per swing.
class AttackDamageCalculator : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> toolsParent;
    engine::Hook<> destroyedAttackableComponentEvent;

    void OnStartAttack() { attackStruckComponents.clear(); }
    void OnEndAttack() {}
    void OnWeaponTriggerEnter(engine::Collider* collider);

protected:
    void OnStart() override;

private:
    std::vector<engine::Ref<AttackableComponent>> attackStruckComponents;
};
