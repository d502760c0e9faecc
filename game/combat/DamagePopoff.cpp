/*
 * Animates one damage number from values fixed in Setup. Each frame works out position and scale
 * afresh from the age, so nothing accumulates, and the frame that passes the lifetime gives the
 * number back to the pool.
 */
#include "game/combat/DamagePopoff.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "game/combat/DamageTextPool.h"

namespace {
constexpr float kMinLaunchForce = 1.0f;  // world units a second
constexpr float kMaxLaunchForce = 3.0f;
}  // namespace

// The object must already stand at its place, since the start position is read from it. Activation
// comes last, so the first update finds every value fresh.
void DamagePopoff::Setup(float amount, const glm::vec3& driftDirection) {
    direction = driftDirection;
    if (auto* text = textMesh.Get()) text->text = std::to_string(std::lround(amount));
    spawnTime = engine::Time::TimeSinceStart();
    auto& transform = GetTransform();
    startPosition = transform.Position();
    launchForce = DamageTextPool::Random().Range(kMinLaunchForce, kMaxLaunchForce);
    if (auto* camera = engine::Camera::Main()) transform.SetRotation(camera->GetTransform().Rotation());
    GetGameObject().SetActive(true);
}

void DamagePopoff::Reset() {
    GetGameObject().SetActive(false);
}

void DamagePopoff::OnUpdate() {
    const float now = engine::Time::TimeSinceStart();
    // A lifetime of zero or less counts as fully aged, which avoids the division.
    const float age = lifetime > 0.0f ? (now - spawnTime) / lifetime : 1.0f;
    const glm::vec3 flat(direction.x, 0.0f, direction.z);
    const float headingLength = glm::length(flat);
    // The whole drift over the lifetime. Direction (3, 0, 4) has length 5 and becomes (0.6, 0,
    // 0.8); with force 2 and lifetime 1.5 that makes (1.8, 0, 2.4).
    const glm::vec3 drift =
        headingLength > 0.0f ? flat / headingLength * (launchForce * lifetime) : glm::vec3(0.0f);
    glm::vec3 at = startPosition + drift * std::clamp(age, 0.0f, 1.0f);
    // The height follows its curve past the end too: the last frame may run beyond the lifetime.
    at.y = startPosition.y + yCurve.Evaluate(age);
    auto& transform = GetTransform();
    transform.SetPosition(at);
    transform.SetLocalScale(glm::vec3(scaleCurve.Evaluate(age)));
    // Kept as the last step, because once released the number belongs to the pool.
    if (now > spawnTime + lifetime) DamageTextPool::Release(this);
}
