#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "game/pool/Pool.h"

namespace engine {
class TextRenderer;
}

// A floating damage number: set up where health was lost, it drifts sideways, rises and scales over
// its lifetime, then hands itself back to the shared pool of damage numbers.
class DamagePopoff : public engine::Behaviour, public Pool::IResettable {
public:
    engine::Ref<engine::TextRenderer> textMesh;
    float lifetime = 1.0f;  // seconds
    engine::Curve yCurve;   // world units over the start height, by age over lifetime (0..1)
    engine::Curve scaleCurve = engine::Curve::Constant(0.0f, 1.0f, 1.0f);  // uniform scale, by the same age
    glm::vec3 direction{0.0f};      // horizontal drift; only its heading counts
    glm::vec3 startPosition{0.0f};  // world
    float spawnTime = 0.0f;         // game seconds
    float launchForce = 0.0f;       // world units a second of drift, drawn per number from 1 to 3

    // Shows the amount as a whole number from where the object stands now, facing the main camera.
    void Setup(float amount, const glm::vec3& driftDirection);
    void Reset() override;

protected:
    void OnUpdate() override;
};
