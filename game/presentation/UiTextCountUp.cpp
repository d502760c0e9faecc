/*
 * Eases a displayed number toward an integer target. SetTargetValue either jumps there or leaves
 * the approach to OnUpdate, and both end in Show, which writes the text.
 */
#include "game/presentation/UiTextCountUp.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void UiTextCountUp::SetTargetValue(int target, bool instant) {
    targetValue = target;
    // The comparison is strict, so a maxDeltaForInstant of 0 never makes a change instant.
    if (instant ||
        std::abs(static_cast<float>(target) - currentValue) < static_cast<float>(maxDeltaForInstant)) {
        currentValue = static_cast<float>(target);
        Show();
    }
}

void UiTextCountUp::Reset() {
    currentValue = 0.0f;
    targetValue = 0;
    Show();
}

void UiTextCountUp::OnUpdate() {
    const float target = static_cast<float>(targetValue);
    // At speed 5 a 0.02 s frame covers a tenth of what is left: 0 to 100 goes 10, then 19. The cap
    // at 1 keeps a long frame from overshooting.
    const float step = std::clamp(countSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    const float next = currentValue + (target - currentValue) * step;
    // Near the target the step can round away to nothing and leave the value stuck just off it.
    if ((step > 0.0f && next == currentValue) || std::abs(target - next) < SnapDistance)
        currentValue = target;
    else
        currentValue = next;
    Show();
}

void UiTextCountUp::Show() {
    auto* text = textComponent.Get();
    if (!text) return;
    std::string shown = fmt::format("{}", static_cast<long long>(std::ceil(currentValue)));
    if (text->text != shown) text->SetText(shown);
}
