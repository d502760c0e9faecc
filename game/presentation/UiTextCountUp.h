#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// A number that counts toward its target over a few frames, quick at first and slowing near the end,
// shown rounded up as a whole number.
class UiTextCountUp : public engine::Behaviour {
public:
    // Closer than this the count is at its target: rounding up would otherwise show target + 1 for
    // as long as a count down hangs a hair above it.
    static constexpr float SnapDistance = 0.01f;

    float countSpeed = 5.0f;  // fraction of the distance covered per second, before clamping to 1
    engine::Ref<engine::Text> textComponent;
    float currentValue = 0.0f;
    int targetValue = 0;
    int maxDeltaForInstant = 0;  // a change smaller than this shows at once

    void SetTargetValue(int target, bool instant);
    // For hooks, which pass one value: counts to it unless it is within maxDeltaForInstant.
    void CountTo(int target) { SetTargetValue(target, false); }
    void Reset();

    float CurrentValue() const { return currentValue; }
    int TargetValue() const { return targetValue; }

protected:
    void OnUpdate() override;

private:
    void Show();
};
