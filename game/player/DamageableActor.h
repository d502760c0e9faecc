#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "game/player/AttackableComponent.h"

namespace Combat {

// The current health as a fraction of the maximum.
using HealthChanged = engine::CallbackList<float>;
using Killed = engine::CallbackList<>;

// Something with health that moves and can die: the player and the enemies.
class DamageableActor : public AttackableComponent {
public:
    int baseMaxHealth = 10;
    engine::Ref<engine::GameObject> healthBarAnchor;
    HealthChanged OnHealthChange;
    Killed OnKilled;

    float Speed() const { return speed; }
    float Health() const { return static_cast<float>(CurrentHealth()); }
    int MaxHealth() const override { return baseMaxHealth; }
    engine::GameObject* HealthBarAnchor() const { return healthBarAnchor.Get(); }
    void SetMaxHealth(int value) { baseMaxHealth = value; }
    void SetHealth(int value) override;

protected:
    virtual float MaxSpeed() const = 0;
    void OnCreate() override;
    void OnUpdate() override;
    void OnLoseHealth(int amount) override;
    void OnHealthDepleted() override;
    void TellHealthFraction();

    float speed = 0.0f;  // world units per second
};

}  // namespace Combat
