#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/data/GameEnums.h"

namespace Tool {
class ToolDisplay;
}

// Anything the player can strike: integer health, a required tool, and hooks for damage and depletion.
class AttackableComponent : public engine::Behaviour {
public:
    engine::Hook<> receivedDamageEvent;
    engine::Hook<> depletedEvent;

    virtual ToolType RequiredAttackTool() const = 0;
    virtual int MaxHealth() const = 0;
    virtual void SetHealth(int value) { currentHealth = value; }
    // Clamped to 0..MaxHealth; nothing once depleted. The killing blow tells only the depletion.
    virtual void IncrementHealth(int increment);

    int CurrentHealth() const { return currentHealth; }
    // Reads the health, not the depleted flag.
    bool IsDepleted() const { return currentHealth <= 0; }
    bool HasBeenDepleted() const { return isDepleted; }

    void ShowRequiredTool();
    void HideRequiredTool();
    Tool::ToolDisplay* HeldToolDisplay() const { return toolDisplay.Get(); }
    engine::Bounds Bounds() const { return GetBounds(); }

    static bool TryGetAttackableComponent(engine::GameObject& child, AttackableComponent*& component);

protected:
    void OnStart() override;
    virtual void OnLoseHealth(int amount) = 0;
    virtual void OnHealthDepleted() = 0;
    virtual engine::Bounds GetBounds() const = 0;
    // For targets of the game's own that come back or start spent: full health and not depleted, or
    // spent without a blow (no hooks told either way).
    void RestoreFullHealth();
    void MarkSpent();

    int currentHealth = 0;

private:
    bool isDepleted = false;
    engine::Ref<Tool::ToolDisplay> toolDisplay;
};
