#include "game/ui/LimitComponentUpdateFrames.h"

#include "engine/core/Random.h"

namespace Zelk::General {

void LimitComponentUpdateFrames::OnCreate() {
    if (useRandomStartSeed)
        currentFrameCounter = engine::Random::Global().Range(1, inactiveFramesBeforeUpdate + 1);
}

void LimitComponentUpdateFrames::OnLateUpdate() {
    ++currentFrameCounter;
    auto* target = limitComponent.Get();
    // With N = 3 the counter goes 1 (off), 2 (off), 3 (on, back to 0).
    if (currentFrameCounter < inactiveFramesBeforeUpdate) {
        if (target) target->SetEnabled(false);
    } else {
        if (target) target->SetEnabled(true);
        currentFrameCounter = 0;
    }
}

}  // namespace Zelk::General
