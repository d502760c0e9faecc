#pragma once

#include <string>

#include "engine/reflect/Hook.h"
#include "game/resource/ResourceGenerator.h"

namespace Zelk::General {
class SetTimer;
}

namespace Resource {

// A generator of the island that grows back. Once spent it waits regrowSeconds, counted by an offline
// timer under its own key, so the wait goes on while the game is closed; then it stands again at full
// health with a new look. A generator whose wait is still running when the scene starts starts spent.
class RegrowingGenerator : public ResourceGenerator {
public:
    std::string regrowKey;             // the offline timer's key, unique on the island ("Regrow.Tree 1")
    float regrowSeconds = 60.0f;       // seconds from spent to standing again
    engine::Hook<> startedSpentEvent;  // the scene started while it was still growing back
    engine::Hook<> regrownEvent;       // it stands again, with its new look

    // Seconds until it stands again; 0 while it stands.
    float RegrowSecondsLeft() const;

protected:
    void OnStart() override;
    void OnHealthDepleted() override;

private:
    Zelk::General::SetTimer* RunningTimer() const;
    void WaitFor(Zelk::General::SetTimer& timer);
    void Regrow();
};

}  // namespace Resource
