#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "game/pool/Pool.h"

// A particle effect that lives in a Pool: it tells its callback when its particles have stopped (its
// system's stop action is Callback), and its reset switches it off.
class PoolableParticleSystem : public engine::Behaviour,
                               public Pool::IResettable,
                               public engine::IParticleSystemStoppedHandler {
public:
    void Setup(std::function<void()> callback) { callbackAction = std::move(callback); }
    void Reset() override { GetGameObject().SetActive(false); }
    void OnParticleSystemStopped() override {
        if (callbackAction) callbackAction();
    }

private:
    std::function<void()> callbackAction;
};

// Carries no behaviour; marks effect objects in designer data.
class PEDestoryTimed : public engine::Behaviour {};
