#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/combat/DamagePopoff.h"
#include "game/pool/Pool.h"

namespace engine {
class Template;
}

// The scene's damage numbers. On creation, before any frame and so before anything can lose health,
// it makes the class-wide pool of numbers from its template and shows a number from it for every loss
// of health an attack target tells. The pool goes with the scene: its members are the scene's objects.
class DamageTextPool : public engine::Behaviour {
public:
    std::shared_ptr<engine::Template> popoffTemplate;
    int initialSize = 10;  // numbers made up front; more are made when as many show at once

    // The class-wide pool, or none before a scene with one has started.
    static Pool::Pool<DamagePopoff>* Shared() { return shared.get(); }
    // Takes a number from the pool, puts it at the point and sets it up drifting in a random
    // direction; none without a pool.
    static DamagePopoff* ShowNumber(float amount, const glm::vec3& position);
    // Back into the pool; a number whose pool went with its scene only switches itself off.
    static void Release(DamagePopoff* popoff);
    // The numbers' own random source: their drift is looks alone, so drawing it leaves the game's
    // random sequence (item bursts, enemy setups) as a seeded run expects it.
    static engine::Random& Random() { return random; }
    static void Reset();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnLoseHealth(float amount, glm::vec3 position);

    static constexpr std::uint64_t kRandomSeed = 0xD4A6E;
    static inline std::unique_ptr<Pool::Pool<DamagePopoff>> shared;
    static inline engine::Ref<DamageTextPool> owner;
    static inline engine::Random random{kRandomSeed};
};
