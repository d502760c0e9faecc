#pragma once

#include "engine/core/Color.h"

namespace Zelk::General {

// Colour operations that return a new colour; all work on r, g, b and a component by component.
class ColorHelper {
public:
    static engine::Color UpdateAlpha(engine::Color colour, float alpha);
    // Exact equality of r, g and b.
    static bool CompareColoursIgnoringAlpha(const engine::Color& c1, const engine::Color& c2);
    // Each component moves toward the target by at most amount.
    static engine::Color MoveToward(const engine::Color& from, const engine::Color& to, float amount);
};

}  // namespace Zelk::General

// The same operations in place on a colour variable (global namespace, like other extensions).
class ColorExtensions {
public:
    static void UpdateAlpha(engine::Color& colour, float alpha);
    // Approximate equality of r, g and b, within float tolerance.
    static bool CompareButIgnoreAlpha(const engine::Color& c1, const engine::Color& c2);
    static void MoveToward(engine::Color& from, const engine::Color& to, float amount);
    static void Lerp(engine::Color& from, const engine::Color& to, float strength);
};
