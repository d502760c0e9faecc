/*
 * Keeps one class-wide pool, owned by the first component created with a template, and turns each
 * reported loss of health into a number from it. The owner listens from its creation to its
 * destruction and takes the pool down with it; the static calls cope with there being no pool.
 */
#include "game/combat/DamageTextPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "game/player/DamageNumbers.h"

DamagePopoff* DamageTextPool::ShowNumber(float amount, const glm::vec3& position) {
    if (!shared) return nullptr;
    DamagePopoff* popoff = shared->Allocate();
    if (!popoff) return nullptr;
    // Must come before Setup, which takes the number's start position from the transform.
    popoff->GetTransform().SetPosition(position);
    // A draw of 0.75 gives 0.5 and one of 0.25 gives -0.5, so the drift can head either way on
    // both axes.
    const float x = 2.0f * random.Value() - 1.0f;
    const float z = 2.0f * random.Value() - 1.0f;
    popoff->Setup(amount, glm::vec3(x, 0.0f, z));
    return popoff;
}

void DamageTextPool::Release(DamagePopoff* popoff) {
    if (!popoff) return;
    if (shared)
        shared->Release(popoff);
    else
        popoff->Reset();
}

void DamageTextPool::Reset() {
    shared.reset();
    owner = nullptr;
    random.Seed(kRandomSeed);
}

void DamageTextPool::OnCreate() {
    // The first owner stays: replacing the shared pool here would drop the one whose numbers may
    // be showing.
    if (owner && owner.Get() != this) {
        engine::Log::Warning("A second damage-number pool in the scene is left unused");
        return;
    }
    if (!popoffTemplate) {
        engine::Log::Error("The damage-number pool '{}' has no template; losses show no number",
                           GetGameObject().Name());
        return;
    }
    owner = this;
    // Each scene's numbers start the same way, whatever the scene before showed.
    random.Seed(kRandomSeed);
    shared = std::make_unique<Pool::Pool<DamagePopoff>>(
        std::make_unique<Pool::TemplateFactory<DamagePopoff>>(popoffTemplate, &GetTransform()), initialSize);
    Combat::DamageNumbers::ShowAction.Add(this, &DamageTextPool::OnLoseHealth);
}

void DamageTextPool::OnDestroy() {
    // A component that never became the owner has no listener to remove, and must not take down
    // the pool another one made.
    if (owner.Get() != this) return;
    Combat::DamageNumbers::ShowAction.RemoveAll(this);
    shared.reset();
    owner = nullptr;
}

void DamageTextPool::OnLoseHealth(float amount, glm::vec3 position) {
    ShowNumber(amount, position);
}
