#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"

// Pops its object in by scaling along a spawn curve, holds it on an idle curve, and shrinks it out
// along the spawn curve played backwards. Times are unscaled seconds since the app started.
class ScaleAnimation : public engine::Behaviour {
public:
    engine::Curve spawnAnim;
    engine::Curve idleAnim = engine::Curve::Constant(0.0f, 1.0f, 1.0f);
    bool skipSpawnAnimation = false;
    bool activateOnWake = false;
    float spawnAnimationLength = 0.0f;  // seconds: the spawn curve's last key
    float spawnTime = 0.0f;
    float idleTime = 0.0f;
    bool spawning = false;
    bool despawning = false;
    bool allowRestartSpawn = true;
    bool deactivateImmediately = false;  // despawn as soon as the spawn ends
    bool useSpawnSize = false;           // scale the object's own size rather than (1, 1, 1)
    glm::vec3 spawnSize{1.0f};
    bool initialised = false;

    void Activate();
    void Deactivate();

protected:
    void OnCreate() override { Initialise(); }
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Initialise();
    void Scale(float factor);
};

// Scales its object to a fraction of the size it had when first told.
class ScaleFractionListener : public engine::Behaviour {
public:
    glm::vec3 originalSize{1.0f};
    bool originalSizeSet = false;

    void SetScaleFraction(float fraction);
};
