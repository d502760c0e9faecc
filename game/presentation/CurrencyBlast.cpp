/*
 * Splits an amount of currency among coins that fly to a target and report their shares one by
 * one. Burst starts BurstRoutine, which takes coins from the pool or creates them, gives each a
 * separate walker object to move it, and spins them until every walker has reported. Coins return
 * to the pool together at the end, so early arrivals stay lent out while the last one flies.
 */
#include "game/presentation/CurrencyBlast.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/presentation/BezierCurve.h"
#include "game/presentation/BezierPath.h"

float CurrencyBlast::CoinAngle(int index, int count) {
    // In floating point: 360 / 7 in whole degrees would bunch the last coins together.
    return count > 0 ? (360.0f / static_cast<float>(count)) * static_cast<float>(index) : 0.0f;
}

void CurrencyBlast::QuickBurst() {
    const int count = engine::Random::Global().Range(5, 8);
    const auto* origin = defaultOrigin.Get();
    Burst(origin ? origin->GetTransform().Position() : glm::vec3(0.0f), count, static_cast<float>(count),
          EffectSpace::Screen);
}

void CurrencyBlast::Burst(const glm::vec3& from, engine::GameObject* to, int count, float toAdd,
                          EffectSpace space) {
    // No coins means nothing to send and no share to divide the amount into.
    if (count <= 0 || !to) return;
    StartRoutine(BurstRoutine(from, engine::Ref<engine::GameObject>(to), count, toAdd, space));
}

void CurrencyBlast::Burst(const glm::vec3& from, int count, float toAdd, EffectSpace space) {
    Burst(from, mainTemplate.target.Get(), count, toAdd, space);
}

glm::vec3 CurrencyBlast::ToScreen(const glm::vec3& world) const {
    const engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->WorldToScreenPoint(world) : world;
}

// Pooled coins may have been destroyed in the meantime; dead references are dropped until a live
// one turns up. A reused coin keeps the rotation of its last flight.
engine::GameObject* CurrencyBlast::TakeCoin() {
    while (!bursterPool.empty()) {
        engine::GameObject* coin = bursterPool.front().Get();
        bursterPool.pop_front();
        if (coin) {
            coin->SetActive(true);
            return coin;
        }
    }
    if (!mainTemplate.bursterTemplate) return nullptr;
    auto* parent = bursterParent.Get();
    return engine::Instantiate(*mainTemplate.bursterTemplate, parent ? &parent->GetTransform() : nullptr);
}

// Arguments come by value because the routine outlives the call to Burst, and the target as a Ref
// because it may be gone by the time it is read.
engine::Routine CurrencyBlast::BurstRoutine(glm::vec3 from, engine::Ref<engine::GameObject> to, int count,
                                            float toAdd, EffectSpace space) {
    const glm::vec3 origin = space == EffectSpace::Screen ? from : ToScreen(from);
    const glm::vec3 toWorld = to ? to->GetTransform().Position() : glm::vec3(0.0f);
    // The space argument covers only the origin; the target is read in mainTemplate's space, once,
    // so a target that moves later is not followed.
    const glm::vec3 target = mainTemplate.space == EffectSpace::Screen ? toWorld : ToScreen(toWorld);
    // Shared by this routine and all the walkers' callbacks, so the count outlives whichever of
    // them ends first.
    auto remaining = std::make_shared<int>(count);
    // An amount of 100 over 8 coins reports 12.5 for each arrival.
    const float valuePerCoin = toAdd / static_cast<float>(count);
    // Scales reach and speed with the screen: at a height of 1080, a minDist of 0.1 is 108 pixels.
    const float height = static_cast<float>(engine::Screen::Height());
    auto& random = engine::Random::Global();
    struct Coin {
        engine::Ref<engine::GameObject> object;
        float spinRate;  // degrees per second
    };
    std::vector<Coin> coins;
    engine::Ref<CurrencyBlast> self(this);
    for (int i = 0; i < count; ++i) {
        const float spin = random.Range(mainTemplate.tumbleRateBounds.x, mainTemplate.tumbleRateBounds.y);
        const float angle = CoinAngle(i, count);
        const BezierHolder start(origin, angle, random.Range(minDist, maxDist) * height);
        const BezierHolder end(target, angle + random.Range(20.0f, 60.0f),
                               random.Range(minDist, maxDist) * height);
        engine::GameObject* coin = TakeCoin();
        if (!coin) {
            // A coin that could not be made counts as done, or the wait below would never end.
            --*remaining;
            continue;
        }
        ++inFlight;
        coin->GetTransform().SetPosition(origin);
        engine::Ref<engine::GameObject> coinRef(coin);
        coins.push_back({coinRef, spin});
        auto* walker = engine::GameObject::Create("Bezier Path")->AddComponent<BezierAutoPath>();
        // The walker is an object of its own and can outlast both the coin and this component, so
        // its callbacks hold Refs and check them before use.
        walker->Setup(
            BezierPath(start, end), speed * height * random.Range(0.9f, 1.1f),
            [coinRef](glm::vec3 at) {
                if (auto* moved = coinRef.Get()) moved->GetTransform().SetPosition(at);
            },
            [self, coinRef, remaining, valuePerCoin] {
                // Hiding the coin also stops its spin, since the loop below turns only active
                // coins.
                if (auto* arrived = coinRef.Get()) arrived->SetActive(false);
                --*remaining;
                if (auto* blast = self.Get()) blast->OnReceiveCurrency.Invoke(valuePerCoin);
            });
    }
    while (*remaining > 0) {
        co_await engine::NextFrame();
        const float dt = engine::Time::DeltaTime();
        for (const Coin& coin : coins)
            if (auto* object = coin.object.Get(); object && object->ActiveSelf())
                object->GetTransform().Rotate(glm::vec3(0.0f, 0.0f, dt * coin.spinRate));
    }
    for (const Coin& coin : coins) {
        if (auto* object = coin.object.Get()) {
            object->SetActive(false);
            bursterPool.push_back(coin.object);
        }
        // Lowered for destroyed coins too, matching the increment made when each was launched.
        --inFlight;
    }
}
