#include "game/ui/ColorHelper.h"

#include "engine/core/MathUtil.h"

namespace Zelk::General {

engine::Color ColorHelper::UpdateAlpha(engine::Color colour, float alpha) {
    colour.a = alpha;
    return colour;
}

// A difference in the last float bit counts as unequal here; CompareButIgnoreAlpha tolerates it.
bool ColorHelper::CompareColoursIgnoringAlpha(const engine::Color& c1, const engine::Color& c2) {
    return c1.r == c2.r && c1.g == c2.g && c1.b == c2.b;
}

engine::Color ColorHelper::MoveToward(const engine::Color& from, const engine::Color& to, float amount) {
    return engine::Color(engine::MoveTowards(from.r, to.r, amount), engine::MoveTowards(from.g, to.g, amount),
                         engine::MoveTowards(from.b, to.b, amount),
                         engine::MoveTowards(from.a, to.a, amount));
}

}  // namespace Zelk::General

void ColorExtensions::UpdateAlpha(engine::Color& colour, float alpha) {
    colour.a = alpha;
}

bool ColorExtensions::CompareButIgnoreAlpha(const engine::Color& c1, const engine::Color& c2) {
    return engine::Approximately(c1.r, c2.r) && engine::Approximately(c1.g, c2.g) &&
           engine::Approximately(c1.b, c2.b);
}

void ColorExtensions::MoveToward(engine::Color& from, const engine::Color& to, float amount) {
    from = Zelk::General::ColorHelper::MoveToward(from, to, amount);
}

// Strength is clamped, so 1.5 gives the target itself. Since the result is stored in from,
// repeated calls at 0.5 close half of the remaining gap each time: 0, 0.5, 0.75 toward 1.
void ColorExtensions::Lerp(engine::Color& from, const engine::Color& to, float strength) {
    float t = engine::Clamp01(strength);
    from = engine::Color(engine::LerpUnclamped(from.r, to.r, t), engine::LerpUnclamped(from.g, to.g, t),
                         engine::LerpUnclamped(from.b, to.b, t), engine::LerpUnclamped(from.a, to.a, t));
}
