/*
 * Reports health changes to a health bar and damage numbers, and eases the actor's speed toward
 * its maximum.
 */
#include "game/player/DamageableActor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/player/DamageNumbers.h"

namespace Combat {

void DamageableActor::TellHealthFraction() {
    if (OnHealthChange.Empty()) return;
    const int most = MaxHealth();
    // Health 8 of 10 gives 0.8; a maximum of 0 gives 0 instead of dividing by zero.
    OnHealthChange.Invoke(most != 0 ? static_cast<float>(CurrentHealth()) / static_cast<float>(most) : 0.0f);
}

// Stores the value as given: no clamping, no depletion and no OnKilled.
void DamageableActor::SetHealth(int value) {
    currentHealth = value;
    TellHealthFraction();
}

void DamageableActor::OnCreate() {
    TellHealthFraction();
}

void DamageableActor::OnUpdate() {
    // Closes a share of the gap each frame: from 0 toward 5, a 0.02 s frame adds 0.1. The clamp
    // prevents overshoot on frames longer than a second.
    speed += (MaxSpeed() - speed) * std::clamp(engine::Time::DeltaTime(), 0.0f, 1.0f);
}

// The number rises from the health bar's anchor; an actor without one shows it at its feet.
void DamageableActor::OnLoseHealth(int amount) {
    auto* anchor = healthBarAnchor.Get();
    const glm::vec3 at = anchor ? anchor->GetTransform().Position() : GetTransform().Position();
    DamageNumbers::Show(static_cast<float>(amount), at);
    TellHealthFraction();
}

void DamageableActor::OnHealthDepleted() {
    if (!OnKilled.Empty()) OnKilled.Invoke();
}

}  // namespace Combat
