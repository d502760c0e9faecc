/*
 * Pins down what a Curve returns between, before and after its keys, and how it keeps them sorted
 * by time; a Keyframe lists time, value, in tangent and out tangent.
 */
#include <gtest/gtest.h>

#include "engine/core/Curve.h"

namespace {

using engine::Curve;
using engine::Keyframe;

TEST(Curve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    struct Case {
        const char* name;
        Curve curve;
        float time;
        float expected;
    };
    // The out-of-order row gives 15 only if the keys are sorted first: time 1.5 is then halfway
    // from 10 to 20 on flat tangents.
    const Case cases[] = {
        {"empty", Curve(), 0.5f, 0.0f},
        {"single key", Curve({{2.0f, 7.0f, 1.0f, 1.0f}}), -3.0f, 7.0f},
        {"linear middle", Curve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        {"before the first key", Curve::Linear(1, 3, 2, 5), 0.0f, 3.0f},
        {"after the last key", Curve::Linear(1, 3, 2, 5), 9.0f, 5.0f},
        // Flat tangents: 3s^2 - 2s^3 at s = 0.25.
        {"ease in and out", Curve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        // s = 0.5 over a span of 2: h10 * span * out = 0.125 * 2 * 4 = 1, h11 * span * in = -0.125 * 2 * 2.
        {"tangents scale with the span", Curve({{0, 0, 0, 4}, {2, 0, 2, 0}}), 1.0f, 0.5f},
        {"keys given out of order", Curve({{1, 10, 0, 0}, {0, 0, 0, 0}, {2, 20, 0, 0}}), 1.5f, 15.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_NEAR(test.curve.Evaluate(test.time), test.expected, 1e-5f);
    }
}

TEST(Curve, AddKeyKeepsTimeOrderAndReplacesAKeyAtTheSameTime) {
    Curve curve;
    EXPECT_EQ(curve.AddKey({1, 1}), 0);
    EXPECT_EQ(curve.AddKey({0, 5}), 0);
    // Inserting time 0 moved the key at time 1 to index 1, so this call overwrites that key's
    // value and the list stays at two keys.
    EXPECT_EQ(curve.AddKey({1, 2}), 1);
    EXPECT_EQ(curve.Keys(), (std::vector<Keyframe>{{0, 5}, {1, 2}}));
}

}  // namespace
