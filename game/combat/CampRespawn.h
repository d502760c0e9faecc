#pragma once

#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EnemyManager;

// Brings a cleared camp back after respawnSeconds, counted also while the game is closed (an offline
// timer under timerKey). A manager's enemies never come back in its own life, so the camp returns as a
// new manager over fresh copies of the setups, kept untouched since the scene opened. Put it before
// the manager on the camp's object: it must see the setups before the manager picks one.
class CampRespawn : public engine::Behaviour {
public:
    engine::Ref<EnemyManager> manager;
    float respawnSeconds = 600.0f;  // seconds from the camp's clearing to its return
    std::string timerKey = "EnemyCampRespawn";

    EnemyManager* CurrentManager() const { return manager.Get(); }
    int Returns() const { return returns; }
    // Brings the camp back now (the timer's end calls it).
    void Respawn();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Watch(EnemyManager& watched);
    void OnCleared();
    void WaitForTimer();

    std::vector<engine::Ref<engine::GameObject>> spares;  // inactive copies of the setups as authored
    engine::CallbackToken timerToken = 0;
    int returns = 0;
};
