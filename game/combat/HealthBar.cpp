/*
 * Shows an actor's health as a fill fraction and a rounded number, driven by the actor's own
 * callbacks. Subscribing keeps two tokens together with the actor they came from, so that
 * unsubscribing reaches that actor even after target has changed. Late updates only move the bar,
 * apart from one reading of the health on the first, and the actor's death destroys the bar's
 * whole object.
 */
#include "game/combat/HealthBar.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/DamageableActor.h"

void HealthBar::Setup(Combat::DamageableActor* actor) {
    Unsubscribe();
    target = actor;
    Subscribe();
}

void HealthBar::OnCreate() {
    if (target) Subscribe();
    // Once: the island's camera only follows, it never turns, so the bar need not either.
    if (auto* camera = engine::Camera::Main()) GetTransform().SetRotation(camera->GetTransform().Rotation());
}

void HealthBar::Subscribe() {
    auto* actor = target.Get();
    if (!actor) return;
    healthToken = actor->OnHealthChange.Add(this, &HealthBar::Display);
    killedToken = actor->OnKilled.Add(this, &HealthBar::OnTargetKilled);
    subscribedTo = actor;
    // A maximum of zero gives an empty bar instead of a division by zero; 30 health of 40 gives
    // 0.75.
    const float most = static_cast<float>(actor->MaxHealth());
    Display(most != 0.0f ? actor->Health() / most : 0.0f);
}

void HealthBar::Unsubscribe() {
    if (auto* actor = subscribedTo.Get()) {
        actor->OnHealthChange.Remove(healthToken);
        actor->OnKilled.Remove(killedToken);
    }
    subscribedTo = nullptr;
}

// After the frame's moves, so the bar sits over the actor where it is drawn.
void HealthBar::OnLateUpdate() {
    auto* actor = target.Get();
    if (!actor) return;
    if (firstDisplayPending) {
        firstDisplayPending = false;
        const float most = static_cast<float>(actor->MaxHealth());
        Display(most != 0.0f ? actor->Health() / most : 0.0f);
    }
    auto* anchor = actor->HealthBarAnchor();
    GetTransform().SetPosition(anchor ? anchor->GetTransform().Position() : actor->GetTransform().Position());
}

void HealthBar::Display(float fraction) {
    shown = fraction;
    if (auto* fill = fillBar.Get()) fill->SetFillAmount(fraction);
    auto* label = currentHealthLabel.Get();
    auto* actor = target.Get();
    // The label shows the health itself, not the fraction, and halves round away from zero: 12.5
    // reads 13.
    if (label && actor) label->SetText(std::to_string(static_cast<int>(std::lround(actor->Health()))));
}

void HealthBar::OnTargetKilled() {
    engine::Destroy(&GetGameObject());
}

// The actor may outlive its bar, and its callback lists must not go on calling a destroyed one.
void HealthBar::OnDestroy() {
    Unsubscribe();
}
