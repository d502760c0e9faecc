#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Zelk::General {

// Throttles another component so that its frame step runs in one frame out of every N.
class LimitComponentUpdateFrames : public engine::Behaviour {
public:
    engine::Ref<engine::Component> limitComponent;
    int inactiveFramesBeforeUpdate = 1;  // N; 1 or less runs the component every frame
    int currentFrameCounter = 0;
    bool useRandomStartSeed = false;  // spreads many throttled components over the N frames

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
};

}  // namespace Zelk::General
