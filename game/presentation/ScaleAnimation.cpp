/*
 * Scales objects over time. ScaleAnimation is a small state machine: Activate and Deactivate set
 * the spawning and despawning flags and a start time, and OnUpdate turns the time since then into
 * a curve position. Initialise must run before either of them uses the curve length, so both call
 * it themselves. ScaleFractionListener is separate and scales directly when told.
 */
#include "game/presentation/ScaleAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void ScaleAnimation::Initialise() {
    if (initialised) return;
    // Runs once only, so a size already changed by the animation is never taken as the object's
    // own.
    initialised = true;
    const auto& keys = spawnAnim.Keys();
    spawnAnimationLength = keys.empty() ? 0.0f : keys.back().time;
    spawnSize = useSpawnSize ? GetTransform().LocalScale() : glm::vec3(1.0f);
}

void ScaleAnimation::Scale(float factor) {
    // Most frames hold the idle size; leaving an unchanged scale alone keeps the UI's layout cached.
    const glm::vec3 size = spawnSize * factor;
    if (GetTransform().LocalScale() != size) GetTransform().SetLocalScale(size);
}

void ScaleAnimation::OnEnable() {
    if (activateOnWake) Activate();
}

void ScaleAnimation::Activate() {
    Initialise();
    if (!allowRestartSpawn && (spawning || GetGameObject().ActiveInHierarchy())) return;
    const float now = engine::Time::UnscaledTime();
    GetGameObject().SetActive(true);
    // With a length of 1 s and a shrink begun at 10.0, a call at 10.3 finds the curve at 0.7. The
    // new start is 10.3 - 0.7 = 9.6, so the next update carries on from about 0.7.
    if (despawning) {
        despawning = false;
        // Grow back from the size the shrink had reached.
        spawnTime = now - (spawnAnimationLength - (now - spawnTime));
    } else if (!spawning) {
        spawnTime = now;
    }
    spawning = true;
    if (skipSpawnAnimation) {
        idleTime = now;
    } else {
        Scale(spawnAnim.Evaluate(0.0f));
        idleTime = now + spawnAnimationLength;
    }
}

void ScaleAnimation::Deactivate() {
    Initialise();
    if (!GetGameObject().ActiveInHierarchy() || despawning) return;
    spawning = false;
    despawning = true;
    spawnTime = engine::Time::UnscaledTime();
}

void ScaleAnimation::OnUpdate() {
    const float now = engine::Time::UnscaledTime();
    const float elapsed = now - spawnTime;
    if (despawning) {
        if (elapsed < spawnAnimationLength) {
            // Reads the curve from its end: with a length of 0.4 s, 0.1 s into the shrink samples
            // 0.3.
            Scale(spawnAnim.Evaluate(spawnAnimationLength - elapsed));
        } else {
            // Cleared before the switch-off, so OnDisable finds it false and restores the full
            // size.
            despawning = false;
            GetGameObject().SetActive(false);
        }
        return;
    }
    if (elapsed < spawnAnimationLength && !skipSpawnAnimation) {
        Scale(spawnAnim.Evaluate(elapsed));
        return;
    }
    spawning = false;
    if (deactivateImmediately) Deactivate();
    Scale(idleAnim.Evaluate(now - idleTime));
}

void ScaleAnimation::OnDisable() {
    if (despawning) {
        despawning = false;
        Scale(spawnAnim.Evaluate(0.0f));
    } else {
        Scale(1.0f);
    }
}

void ScaleFractionListener::SetScaleFraction(float fraction) {
    // The size is taken on the first call only, so fractions do not build up: 0.5 told twice still
    // gives half, not a quarter.
    if (!originalSizeSet) {
        originalSize = GetTransform().LocalScale();
        originalSizeSet = true;
    }
    GetTransform().SetLocalScale(originalSize * fraction);
}
