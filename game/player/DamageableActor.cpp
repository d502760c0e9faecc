#include "game/player/DamageableActor.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Combat {

void DamageableActor::TellHealthFraction() {
    if (OnHealthChange.Empty()) return;
    const int most = MaxHealth();
    OnHealthChange.Invoke(most != 0 ? static_cast<float>(CurrentHealth()) / static_cast<float>(most) : 0.0f);
}

void DamageableActor::SetHealth(int value) {
    currentHealth = value;
    TellHealthFraction();
}

void DamageableActor::OnCreate() {
    TellHealthFraction();
}

void DamageableActor::OnUpdate() {
    speed += (MaxSpeed() - speed) * std::clamp(engine::Time::DeltaTime(), 0.0f, 1.0f);
}

// Floating damage numbers come with the enemies' health bars; until a damage-number pool exists the
// loss is only told as a fraction.
void DamageableActor::OnLoseHealth(int /*amount*/) {
    TellHealthFraction();
}

void DamageableActor::OnHealthDepleted() {
    if (!OnKilled.Empty()) OnKilled.Invoke();
}

}  // namespace Combat
