#pragma once

#include <glm/glm.hpp>

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Hook.h"

namespace engine {
class Template;
}

// Sends a burst of coins from a point to a counter along curved screen paths, reporting each arrival.
class CurrencyBlast : public engine::Behaviour {
public:
    enum class EffectSpace { World = 0, Screen = 1 };
    struct Blast {
        engine::Ref<engine::GameObject> target;
        EffectSpace space = EffectSpace::Screen;  // of the target
        std::shared_ptr<engine::Template> bursterTemplate;
        glm::vec2 tumbleRateBounds{-180.0f, 180.0f};  // degrees per second: min, max
    };
    using ReceiveCurrencyEvent = engine::Hook<float>;

    ReceiveCurrencyEvent OnReceiveCurrency;
    Blast mainTemplate;
    float minDist = 0.1f;  // of the screen height: how far a path's handles reach
    float maxDist = 0.25f;
    float speed = 0.5f;  // screen heights per second at the start; every path speeds up as it goes
    engine::Ref<engine::GameObject> bursterParent;
    engine::Ref<engine::GameObject> defaultOrigin;

    // Five to seven coins, worth one each, from defaultOrigin (on the screen) to the target.
    void QuickBurst();
    void Burst(const glm::vec3& from, engine::GameObject* to, int count, float toAdd, EffectSpace space);
    void Burst(const glm::vec3& from, int count, float toAdd, EffectSpace space);

    // The direction coin index of count leaves in, in degrees; spread evenly round the circle.
    static float CoinAngle(int index, int count);
    // Coins lent out to bursts still flying.
    int CoinsInFlight() const { return inFlight; }
    std::size_t IdleCoins() const { return bursterPool.size(); }

private:
    engine::Routine BurstRoutine(glm::vec3 from, engine::Ref<engine::GameObject> to, int count, float toAdd,
                                 EffectSpace space);
    engine::GameObject* TakeCoin();
    glm::vec3 ToScreen(const glm::vec3& world) const;

    std::deque<engine::Ref<engine::GameObject>> bursterPool;  // idle coins
    int inFlight = 0;
};
