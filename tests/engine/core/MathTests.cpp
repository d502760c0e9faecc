/*
 * Checks the engine's maths types against hand-computed values, conventions and statistical
 * properties. Most tests walk a local table of inputs with expected results and name the failing
 * row; vectors are compared by distance through one shared helper. The rotation tests rely on a
 * fixed axis convention, and where several angle sets describe one rotation they compare the
 * rotations instead. The noise and random tests also pin exact outputs, because generated terrain
 * and recorded replays depend on the sequences staying the same. Each random test uses a fixed
 * seed, so its statistical checks give the same result on each run.
 */
#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Noise.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace engine {
namespace {

::testing::AssertionResult VecNear(const glm::vec3& actual, const glm::vec3& expected,
                                   float tolerance = 1e-4f) {
    // Measures the length of the difference, so the tolerance applies to the whole vector and not
    // to each component. A NaN makes the comparison false and so counts as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// ---- Scalar functions ---------------------------------------------------------------------------

TEST(MathUtil, ScalarFunctions) {
    struct Case {
        const char* label;
        float actual;
        float expected;
    };
    // Worked rows: the reversed range gives (2.5 - 10) / (0 - 10) = 0.75. LerpAngle goes 20
    // degrees forward from 350 and returns 360, not wrapped to 0. SmoothStep at 0.25 gives 3 *
    // 0.0625 - 2 * 0.015625 = 0.15625 of the range. The tiny negative Repeat is there because 360
    // - 1e-9 rounds to 360 in a float, which would lie outside the half-open range.
    const Case cases[] = {
        {"InverseLerp equal ends", InverseLerp(2.0f, 2.0f, 5.0f), 0.0f},
        {"InverseLerp midway", InverseLerp(0.0f, 10.0f, 5.0f), 0.5f},
        {"InverseLerp reversed range", InverseLerp(10.0f, 0.0f, 2.5f), 0.75f},
        {"InverseLerp clamps", InverseLerp(0.0f, 10.0f, 20.0f), 1.0f},
        {"Lerp clamps t", Lerp(0.0f, 10.0f, 1.5f), 10.0f},
        {"LerpUnclamped extrapolates", LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f},
        {"MoveTowards stops at target", MoveTowards(0.0f, 1.0f, 5.0f), 1.0f},
        {"MoveTowards steps up", MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards steps down", MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
        {"DeltaAngle across 0 forward", DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle across 0 backward", DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle half turn is positive", DeltaAngle(0.0f, -180.0f), 180.0f},
        {"DeltaAngle several turns", DeltaAngle(720.0f, 30.0f), 30.0f},
        {"MoveTowardsAngle short way", MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        {"MoveTowardsAngle arrives", MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
        {"LerpAngle short way", LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"Repeat negative", Repeat(-1.0f, 360.0f), 359.0f},
        {"Repeat above length", Repeat(370.0f, 360.0f), 10.0f},
        {"Repeat tiny negative never reaches length", Repeat(-1e-9f, 360.0f), 0.0f},
        {"Repeat zero length", Repeat(5.0f, 0.0f), 0.0f},
        {"PingPong rising", PingPong(1.5f, 2.0f), 1.5f},
        {"PingPong falling", PingPong(3.0f, 2.0f), 1.0f},
        {"PingPong negative", PingPong(-1.0f, 2.0f), 1.0f},
        {"SmoothStep quarter", SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f},
        {"SmoothStep clamps", SmoothStep(0.0f, 10.0f, 2.0f), 10.0f},
        {"Sign of zero", Sign(0.0f), 1.0f},
        {"Sign of negative", Sign(-2.0f), -1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.label;
    }
}

TEST(MathUtil, Approximately) {
    struct Case {
        float a;
        float b;
        bool expected;
    };
    // The tolerance grows with the values: 0.5 apart counts as equal at a million, while 0.00001
    // apart is already different at 1. Near zero a small absolute tolerance takes over, so the
    // float result of sin(Pi), which is not exactly 0, still matches.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false}, {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false}, {0.0f, 1e-7f, true},     {0.0f, 1e-5f, false},
        {0.0f, std::sin(Pi), true}, {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must not matter, which would fail if the tolerance were taken
        // from the first value alone.
        EXPECT_EQ(Approximately(c.b, c.a), c.expected) << "symmetry: " << c.b << " vs " << c.a;
    }
}

TEST(MathUtil, SmoothDampSettlesWithoutOvershoot) {
    struct Case {
        float target;
        float smoothTime;
        float deltaTime;
        float initialVelocity;
    };
    const Case cases[] = {
        {10.0f, 0.3f, 1.0f / 60.0f, 0.0f},    {-10.0f, 0.3f, 1.0f / 60.0f, 0.0f},
        {10.0f, 0.05f, 0.1f, 0.0f},          // frame step longer than the smoothing time
        {1.0f, 0.3f, 1.0f / 60.0f, 100.0f},  // arriving too fast would carry it past the target
        {-1.0f, 0.3f, 1.0f / 60.0f, -100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "target " << c.target << ", dt " << c.deltaTime << ", v0 " << c.initialVelocity);
        float value = 0.0f;
        // Passed by reference and updated by each call, so it has to be carried from frame to
        // frame along with the value.
        float velocity = c.initialVelocity;
        for (int frame = 0; frame < 180; ++frame) {
            value = SmoothDamp(value, c.target, velocity, c.smoothTime, Infinity, c.deltaTime);
            // Multiplying by the target's sign lets one comparison cover both directions: for
            // target -10 a value of -9 is checked as 9 <= 10.
            ASSERT_LE(value * Sign(c.target), std::fabs(c.target)) << "overshot at frame " << frame;
        }
        EXPECT_NEAR(value, c.target, 1e-2f);
        // The velocity has to die out as well, otherwise the value would drift off again in later
        // frames.
        EXPECT_NEAR(velocity, 0.0f, 0.1f);
    }
    const float dt = 1.0f / 60.0f;

    // Capped speed: one second of travel covers at most maxSpeed units.
    float value = 0.0f;
    float velocity = 0.0f;
    // Sixty frames of 1/60 s make one second, so a limit of 2 units per second allows 2 units of
    // travel. The lower bound of 1 shows that the value really moves.
    for (int frame = 0; frame < 60; ++frame) value = SmoothDamp(value, 100.0f, velocity, 0.1f, 2.0f, dt);
    EXPECT_LE(value, 2.0f + 1e-3f);
    EXPECT_GT(value, 1.0f);

    // A zero step must neither move nor poison the velocity.
    velocity = 0.0f;
    // Dividing by a zero time step would leave NaN or infinity in the velocity. The following call
    // with a normal step reuses that velocity and would spread the damage to the value.
    EXPECT_EQ(SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Infinity, 0.0f), 5.0f);
    EXPECT_EQ(SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Infinity, dt), 5.0f);
    EXPECT_EQ(velocity, 0.0f);

    glm::vec3 position(0.0f);
    const glm::vec3 goal(3.0f, -4.0f, 12.0f);
    // Starts at ten times the distance per second, 130 units/s towards a goal 13 units away, so
    // the overshoot guard has to act.
    glm::vec3 velocity3 = goal * 10.0f;
    for (int frame = 0; frame < 180; ++frame) {
        position = SmoothDamp(position, goal, velocity3, 0.3f, Infinity, dt);
        // Compares progress along the direction to the goal: the dot product passes 169 when the
        // position goes beyond it. The small slack covers float rounding.
        ASSERT_LE(glm::dot(position, goal), glm::dot(goal, goal) + 1e-3f) << "overshot at frame " << frame;
    }
    EXPECT_TRUE(VecNear(position, goal, 2e-2f));
}

TEST(MathUtil, VectorHelpers) {
    EXPECT_TRUE(
        VecNear(MoveTowards(glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f), 3.0f), {3.0f, 0.0f, 0.0f}));
    // The target is about 1.41 away and the step is 5, so the result has to be the target itself.
    EXPECT_TRUE(VecNear(MoveTowards(glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 0.0f), 5.0f), {1.0f, 1.0f, 0.0f}));
    // Length 5 is scaled down to 1 with the direction kept, while the shorter vector on the next
    // line stays as it is.
    EXPECT_TRUE(VecNear(ClampMagnitude(glm::vec3(3.0f, 4.0f, 0.0f), 1.0f), {0.6f, 0.8f, 0.0f}));
    EXPECT_TRUE(VecNear(ClampMagnitude(glm::vec3(0.3f, 0.4f, 0.0f), 1.0f), {0.3f, 0.4f, 0.0f}));
    // The axis need not be a unit vector: 15 / 25 * 5 gives 3. A zero axis has no direction and
    // yields zero instead of a division by zero.
    EXPECT_TRUE(
        VecNear(Project(glm::vec3(2.0f, 3.0f, 4.0f), glm::vec3(0.0f, 5.0f, 0.0f)), {0.0f, 3.0f, 0.0f}));
    EXPECT_TRUE(VecNear(Project(glm::vec3(2.0f, 3.0f, 4.0f), glm::vec3(0.0f)), glm::vec3(0.0f)));
    EXPECT_TRUE(VecNear(ProjectOnPlane(glm::vec3(2.0f, 3.0f, 4.0f), glm::vec3(0.0f, 5.0f, 0.0f)),
                        {2.0f, 0.0f, 4.0f}));
    EXPECT_TRUE(VecNear(Reflect(glm::vec3(1.0f, -1.0f, 0.0f), VecUp), {1.0f, 1.0f, 0.0f}));

    EXPECT_NEAR(Angle(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 5.0f)), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(-2.0f, 0.0f, 0.0f)), 180.0f, 1e-4f);
    // A zero vector has no direction, so the angle is defined as 0 rather than NaN.
    EXPECT_EQ(Angle(glm::vec3(0.0f), VecUp), 0.0f);

    // SignedAngle must agree with the rotation direction of AngleAxis about the same axis.
    for (float degrees : {30.0f, -75.0f, 150.0f}) {
        glm::vec3 turned = AngleAxis(degrees, VecUp) * VecRight;
        EXPECT_NEAR(SignedAngle(VecRight, turned, VecUp), degrees, 1e-3f) << degrees;
        glm::vec3 turned2 = AngleAxis(degrees, VecForward) * VecRight;
        // The flat version has to agree with a turn about the forward axis: positive runs from x
        // towards y.
        EXPECT_NEAR(SignedAngle(glm::vec2(1.0f, 0.0f), glm::vec2(turned2.x, turned2.y)), degrees, 1e-3f)
            << degrees;
    }
}

// ---- Rotations ----------------------------------------------------------------------------------

TEST(Quaternion, EulerAxesFollowConventions) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 local;
        glm::vec3 expected;
    };
    // The single-axis rows fix the sign of each angle and the last two fix the order: roll, then
    // pitch, then yaw. In the fourth row pitch leaves right unchanged and yaw turns it to
    // -forward; yaw first would have given up instead.
    const Case cases[] = {
        {{0.0f, 90.0f, 0.0f}, VecForward, VecRight},    // positive yaw turns right
        {{90.0f, 0.0f, 0.0f}, VecForward, -VecUp},      // positive pitch looks down
        {{0.0f, 0.0f, 90.0f}, VecRight, VecUp},         // positive roll lifts the right side
        {{90.0f, 90.0f, 0.0f}, VecRight, -VecForward},  // pitch before yaw
        {{0.0f, 90.0f, 90.0f}, VecUp, VecForward},      // roll before yaw
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VecNear(FromEuler(c.euler) * c.local, c.expected))
            << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
    }
}

TEST(Quaternion, EulerRoundTrip) {
    // Includes angles beyond a full turn, pitch at or very near 90 degrees, where yaw and roll act
    // about the same axis, and a pitch of 120, which has an equivalent set with pitch below 90.
    const glm::vec3 inputs[] = {
        {0.0f, 0.0f, 0.0f},     {30.0f, 45.0f, 60.0f},   {-30.0f, -45.0f, -60.0f},  {10.0f, 400.0f, -370.0f},
        {89.9f, 20.0f, 10.0f},  {89.99f, 250.0f, 40.0f}, {-89.995f, 200.0f, 70.0f}, {90.0f, 20.0f, 10.0f},
        {-90.0f, 33.0f, 70.0f}, {120.0f, 10.0f, 5.0f},   {0.0f, 180.0f, 180.0f},    {45.0f, 359.9f, 0.1f},
    };
    for (const glm::vec3& input : inputs) {
        SCOPED_TRACE(::testing::Message()
                     << "euler (" << input.x << ", " << input.y << ", " << input.z << ")");
        glm::quat rotation = FromEuler(input);
        glm::vec3 euler = ToEuler(rotation);
        for (int axis = 0; axis < 3; ++axis) {
            // ToEuler returns each angle in [0, 360). A tiny negative angle wrapped carelessly
            // would round to exactly 360 and fail here.
            EXPECT_GE(euler[axis], 0.0f);
            EXPECT_LT(euler[axis], 360.0f);
        }
        // Holds for all inputs, including those where the angles themselves may come back
        // different.
        EXPECT_LT(Angle(FromEuler(euler), rotation), 1e-3f);
        // Away from straight up/down with pitch in (-90, 90) the decomposition is unique.
        if (std::fabs(input.x) < 89.0f) {
            // Compared as angles, since an input of -30 comes back as 330 and 400 comes back as
            // 40.
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(DeltaAngle(euler[axis], input[axis]), 0.0f, 1e-2f);
        }
    }
}

TEST(Quaternion, LookRotationAxes) {
    struct Case {
        glm::vec3 forward;
        glm::vec3 up;
    };
    const Case cases[] = {
        {VecForward, VecUp},
        {-VecForward, VecUp},
        {VecRight, VecUp},
        {{1.0f, 2.0f, 3.0f}, VecUp},
        {{0.0f, -1.0f, 0.2f}, VecUp},
        {{1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}},
        {VecUp, VecUp},  // parallel: forward must still be honoured
        {{0.0f, -3.0f, 0.0f}, VecUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z << ")");
        // Forward is met exactly and up only as nearly as possible: the result's up is the given
        // up with its forward part removed.
        glm::quat rotation = LookRotation(c.forward, c.up);
        EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
        glm::vec3 forward = glm::normalize(c.forward);
        EXPECT_TRUE(VecNear(Forward(rotation), forward));
        glm::vec3 up = Up(rotation);
        EXPECT_NEAR(glm::dot(up, forward), 0.0f, 1e-4f);
        glm::vec3 upInPlane = ProjectOnPlane(c.up, forward);
        // When up is parallel to forward nothing is left in the plane, so up may be any
        // perpendicular direction and only the other checks apply.
        if (glm::length(upInPlane) > 1e-3f) {
            EXPECT_TRUE(VecNear(up, glm::normalize(upInPlane)));
        }
        // A proper rotation, not a mirror: right = up x forward in the engine's axes.
        EXPECT_TRUE(VecNear(Right(rotation), glm::cross(up, Forward(rotation))));
    }
    // Looking backwards with the default up is a half turn about the vertical axis, so right flips
    // too.
    EXPECT_TRUE(VecNear(Right(LookRotation(-VecForward)), -VecRight));
    // A zero direction cannot be normalised, so the identity is returned.
    EXPECT_EQ(LookRotation(glm::vec3(0.0f)), IdentityRotation());
}

TEST(Quaternion, FromToRotationMapsDirections) {
    struct Case {
        glm::vec3 from;
        glm::vec3 to;
    };
    // Opposite directions are the hard rows: their cross product is zero and gives no axis, so a
    // perpendicular one has to be chosen. The scaled row shows that lengths do not matter.
    const Case cases[] = {
        {VecRight, VecUp},
        {VecRight, -VecRight},
        {VecUp, -VecUp * 4.0f},
        {VecForward, VecForward},
        {{1.0f, 2.0f, 3.0f}, {-2.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        glm::quat rotation = FromToRotation(c.from, c.to);
        EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
        EXPECT_TRUE(VecNear(rotation * glm::normalize(c.from), glm::normalize(c.to)));
        // Requires the shortest rotation. One with an extra twist about the target could still map
        // the direction but would turn further than the angle between the two.
        EXPECT_NEAR(Angle(rotation, IdentityRotation()), Angle(c.from, c.to), 1e-2f);
    }
}

TEST(Quaternion, InterpolationAndAngles) {
    glm::quat start = IdentityRotation();
    glm::quat end = AngleAxis(90.0f, VecUp);

    EXPECT_NEAR(Angle(start, end), 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(start, -end), 90.0f, 1e-3f);  // same rotation, opposite hemisphere
    // The cosine of half this angle rounds to 1 in a float, so a plain arccosine would report 0
    // and miss the tolerance.
    EXPECT_NEAR(Angle(start, AngleAxis(0.01f, VecUp)), 0.01f, 1e-4f);

    EXPECT_NEAR(Angle(start, Slerp(start, end, 0.5f)), 45.0f, 1e-3f);
    // Negating a quaternion keeps its rotation, so the blend has to take the short way for either
    // sign.
    EXPECT_NEAR(Angle(Slerp(start, -end, 0.5f), Slerp(start, end, 0.5f)), 0.0f, 1e-2f);
    // Slerp clamps t to 1, while the unclamped form on the next line goes on to 1.5 * 90 = 135
    // degrees.
    EXPECT_NEAR(Angle(Slerp(start, end, 2.0f), end), 0.0f, 1e-2f);
    EXPECT_NEAR(Angle(start, SlerpUnclamped(start, end, 1.5f)), 135.0f, 1e-2f);

    EXPECT_NEAR(Angle(start, RotateTowards(start, end, 30.0f)), 30.0f, 1e-2f);
    // Asked for 120 degrees with only 90 to go, it stops at the end instead of passing it.
    EXPECT_NEAR(Angle(RotateTowards(start, end, 120.0f), end), 0.0f, 1e-2f);

    glm::quat any = FromEuler(20.0f, 50.0f, -10.0f);
    EXPECT_NEAR(Angle(any * Inverse(any), start), 0.0f, 1e-2f);

    float degrees = 0.0f;
    glm::vec3 axis(0.0f);
    // The axis goes in with length 2 and must come back with length 1 and the angle unchanged.
    ToAngleAxis(AngleAxis(70.0f, glm::vec3(0.0f, 0.0f, 2.0f)), degrees, axis);
    EXPECT_NEAR(degrees, 70.0f, 1e-3f);
    EXPECT_TRUE(VecNear(axis, VecForward));
}

// ---- Boxes, planes, rectangles ------------------------------------------------------------------

TEST(Bounds, EncapsulateAndQueries) {
    // The constructor takes centre and full size, so size 2 means extents of 1 and corners at -1
    // and 1.
    Bounds box(glm::vec3(0.0f), glm::vec3(2.0f));
    EXPECT_TRUE(VecNear(box.extents, glm::vec3(1.0f)));
    box.Encapsulate(glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VecNear(box.Min(), {-1.0f, -1.0f, -1.0f}));
    EXPECT_TRUE(VecNear(box.Max(), {3.0f, 1.0f, 1.0f}));
    box.Encapsulate(Bounds::FromMinMax({-2.0f, 0.0f, 0.0f}, {0.0f, 5.0f, 0.5f}));
    EXPECT_TRUE(VecNear(box.Min(), {-2.0f, -1.0f, -1.0f}));
    EXPECT_TRUE(VecNear(box.Max(), {3.0f, 5.0f, 1.0f}));
    // The amount is added to the full size, one unit on each side: 5, 6, 2 becomes 7, 8, 4.
    box.Expand(2.0f);
    EXPECT_TRUE(VecNear(box.Size(), {7.0f, 8.0f, 4.0f}));

    const Bounds unit = Bounds::FromMinMax(glm::vec3(-1.0f), glm::vec3(1.0f));
    struct Case {
        glm::vec3 point;
        bool inside;
        glm::vec3 closest;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, true, {0.0f, 0.0f, 0.0f}},
        {{1.0f, -1.0f, 1.0f}, true, {1.0f, -1.0f, 1.0f}},  // corners are inside
        {{2.0f, 0.5f, 0.0f}, false, {1.0f, 0.5f, 0.0f}},
        {{-3.0f, 4.0f, 1.5f}, false, {-1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y << ", " << c.point.z;
        EXPECT_TRUE(VecNear(unit.ClosestPoint(c.point), c.closest));
        glm::vec3 offset = c.point - c.closest;
        // The distance is zero inside the box and otherwise runs to the closest point. For the
        // last row the offset is (-2, 3, 0.5), which gives 13.25.
        EXPECT_NEAR(unit.SqrDistance(c.point), glm::dot(offset, offset), 1e-5f);
    }

    EXPECT_TRUE(unit.Intersects(Bounds::FromMinMax({1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f})));  // touching
    EXPECT_FALSE(unit.Intersects(Bounds::FromMinMax({1.1f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f})));
    EXPECT_FALSE(unit.Intersects(Bounds::FromMinMax({0.0f, 0.0f, 1.5f}, {0.5f, 0.5f, 2.0f})));
}

TEST(Bounds, IntersectRay) {
    const Bounds unit = Bounds::FromMinMax(glm::vec3(-1.0f), glm::vec3(1.0f));
    struct Case {
        const char* label;
        Ray ray;
        bool hit;
        float distance;
    };
    // Distances are in world units although directions are given unnormalised: the diagonal ray
    // enters at (-1, -1), which is sqrt(8) from its origin. A start inside counts as a hit at 0.
    // The ray that passes beside leaves the x range at 6 along x, long before z reaches the box.
    const Case cases[] = {
        {"head on", Ray({0.0f, 0.0f, -5.0f}, VecForward), true, 4.0f},
        {"diagonal", Ray({-3.0f, -3.0f, 0.0f}, {1.0f, 1.0f, 0.0f}), true, std::sqrt(8.0f)},
        {"starts inside", Ray({0.5f, 0.0f, 0.0f}, VecRight), true, 0.0f},
        {"box behind", Ray({0.0f, 0.0f, 5.0f}, VecForward), false, 0.0f},
        {"parallel outside slab", Ray({0.0f, 2.0f, -5.0f}, VecForward), false, 0.0f},
        {"parallel along a face", Ray({0.0f, 1.0f, -5.0f}, VecForward), true, 4.0f},
        {"passes beside", Ray({-5.0f, 0.0f, -5.0f}, {1.0f, 0.0f, 0.2f}), false, 0.0f},
    };
    for (const Case& c : cases) {
        float distance = -1.0f;
        EXPECT_EQ(unit.IntersectRay(c.ray, distance), c.hit) << c.label;
        // The distance is checked for hits alone; a miss makes no promise about it here.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.label;
        }
    }
}

TEST(Geometry, PlaneRaycastAndSides) {
    const Plane ground(VecUp, glm::vec3(0.0f, 2.0f, 0.0f));
    // The stored distance has the opposite sign of the plane's offset along its normal, so that
    // normal . point + distance is 0 on the plane: 2 - 2.
    EXPECT_NEAR(ground.Distance(), -2.0f, 1e-6f);
    EXPECT_TRUE(ground.GetSide({0.0f, 3.0f, 0.0f}));
    EXPECT_FALSE(ground.GetSide({0.0f, 1.0f, 0.0f}));
    EXPECT_NEAR(ground.GetDistanceToPoint({5.0f, -1.0f, 7.0f}), -3.0f, 1e-5f);

    struct Case {
        const char* label;
        Ray ray;
        bool hit;
        float enter;
    };
    // A plane behind the origin is a miss but still reports the signed distance, -8, and a
    // parallel ray reports 0. The slanted ray drops 3 units at 45 degrees and so travels 3 *
    // sqrt(2).
    const Case cases[] = {
        {"straight down", Ray({1.0f, 10.0f, 1.0f}, -VecUp), true, 8.0f},
        {"from below", Ray({0.0f, -1.0f, 0.0f}, VecUp), true, 3.0f},
        {"slanted", Ray({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 1.0f}), true, 3.0f * std::sqrt(2.0f)},
        {"plane behind", Ray({0.0f, 10.0f, 0.0f}, VecUp), false, -8.0f},
        {"parallel", Ray({0.0f, 10.0f, 0.0f}, VecRight), false, 0.0f},
    };
    for (const Case& c : cases) {
        // Starts at a value no row expects, so a call that leaves it unwritten is noticed on
        // misses as well.
        float enter = 123.0f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.label;
        EXPECT_NEAR(enter, c.enter, 1e-4f) << c.label;
        if (c.hit) {
            EXPECT_NEAR(c.ray.GetPoint(enter).y, 2.0f, 1e-4f) << c.label;
        }
    }

    // Normal follows cross(b - a, c - a).
    const Plane fromPoints({0.0f, 0.0f, 3.0f}, {1.0f, 0.0f, 3.0f}, {0.0f, 1.0f, 3.0f});
    EXPECT_TRUE(VecNear(fromPoints.Normal(), VecForward));
    EXPECT_NEAR(fromPoints.GetDistanceToPoint({4.0f, -2.0f, 3.0f}), 0.0f, 1e-5f);
    // Only the part along the normal changes, taking z from 10 back to the plane at 3.
    EXPECT_TRUE(VecNear(fromPoints.ClosestPointOnPlane({1.0f, 2.0f, 10.0f}), {1.0f, 2.0f, 3.0f}));
}

TEST(Geometry, RectContainsAndOverlaps) {
    // The fields are x, y, width and height, so the far corner lies at (40, 60).
    const Rect rect{10.0f, 20.0f, 30.0f, 40.0f};
    EXPECT_EQ(rect, Rect::MinMaxRect(10.0f, 20.0f, 40.0f, 60.0f));
    struct Case {
        glm::vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {{10.0f, 20.0f}, true},  // min corner included
        {{25.0f, 40.0f}, true},  {{39.99f, 59.99f}, true},
        {{40.0f, 30.0f}, false},  // max edges excluded so neighbours do not both claim a point
        {{20.0f, 60.0f}, false}, {{9.99f, 30.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(rect.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;

    EXPECT_TRUE(rect.Overlaps({35.0f, 55.0f, 10.0f, 10.0f}));
    EXPECT_FALSE(rect.Overlaps({40.0f, 20.0f, 10.0f, 10.0f}));  // shares an edge only
    EXPECT_TRUE(rect.Overlaps({0.0f, 0.0f, 100.0f, 100.0f}));

    // 10 + 0.25 * 30 = 17.5 and 20 + 0.5 * 40 = 40.
    glm::vec2 point = Rect::NormalizedToPoint(rect, {0.25f, 0.5f});
    EXPECT_NEAR(point.x, 17.5f, 1e-4f);
    EXPECT_NEAR(point.y, 40.0f, 1e-4f);
    // The y of 100 lies beyond the rectangle and would give 2, but the result is clamped to 1.
    glm::vec2 normalized = Rect::PointToNormalized(rect, {17.5f, 100.0f});
    EXPECT_NEAR(normalized.x, 0.25f, 1e-5f);
    EXPECT_NEAR(normalized.y, 1.0f, 1e-5f);
}

// ---- Colour -------------------------------------------------------------------------------------

TEST(Color, HexRoundTrip) {
    struct Case {
        const char* text;
        bool includeAlpha;
        const char* canonical;
    };
    // The leading # is optional on input, short forms double each digit (F80 becomes FF8800), and
    // a missing alpha is read as FF. Output uses capitals and always begins with #.
    const Case cases[] = {
        {"#12AB34CD", true, "#12AB34CD"}, {"#ff8000", false, "#FF8000"}, {"ff8000", true, "#FF8000FF"},
        {"#F80", true, "#FF8800FF"},      {"#F808", true, "#FF880088"},
    };
    for (const Case& c : cases) {
        std::optional<Color> color = Color::FromHex(c.text);
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_EQ(color->ToHex(c.includeAlpha), c.canonical) << c.text;
    }
    EXPECT_EQ(Color::FromHex("#FF0000"), Color::Red);
    // Channels are clamped before they are written, so 2 becomes FF and -1 becomes 00. The 0.5 is
    // 127.5 of 255 and rounds up to 80.
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).ToHex(), "#FF0080FF");

    // Rejected are digit counts other than 3, 4, 6 and 8, characters that are not hex digits,
    // including a space, and a second #.
    for (const char* bad : {"", "#", "#12345", "#1234567", "#GG0000", "12 345", "#123456789", "##123456"}) {
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(Color, Conversions) {
    struct Case {
        Color rgb;
        glm::vec3 hsv;
    };
    // Hue is a fraction of a full turn, so green is 1/3. In the last row green leads with 0.4 and
    // the spread is 0.2: hue is (2 + (0.3 - 0.2) / 0.2) / 6 = 5/12 and saturation 0.2 / 0.4. Gray
    // has no hue and reports 0.
    const Case cases[] = {
        {Color::Red, {0.0f, 1.0f, 1.0f}},
        {Color::Green, {1.0f / 3.0f, 1.0f, 1.0f}},
        {Color::Magenta, {5.0f / 6.0f, 1.0f, 1.0f}},
        {Color::Gray, {0.0f, 0.0f, 0.5f}},
        {Color(0.2f, 0.4f, 0.3f), {5.0f / 12.0f, 0.5f, 0.4f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VecNear(c.rgb.ToHSV(), c.hsv, 1e-5f)) << c.rgb.ToHex();
        Color back = Color::FromHSV(c.hsv.x, c.hsv.y, c.hsv.z);
        EXPECT_TRUE(VecNear(back.ToVec3(), c.rgb.ToVec3(), 1e-5f)) << c.rgb.ToHex();
    }
    EXPECT_TRUE(VecNear(Color::FromHSV(1.0f, 1.0f, 1.0f).ToVec3(), Color::Red.ToVec3()));  // hue wraps

    // Each byte has to survive the trip through float. Cutting off instead of rounding could turn
    // a result just below a whole number into the next lower byte.
    for (int value = 0; value < 256; ++value) {
        auto byte = static_cast<std::uint8_t>(value);
        Color32 packed{byte, byte, byte, byte};
        ASSERT_EQ(packed.ToColor().ToColor32(), packed) << value;
    }

    EXPECT_NEAR(GammaToLinearSpace(0.5f), 0.21404f, 1e-4f);
    EXPECT_NEAR(LinearToGammaSpace(0.21404f), 0.5f, 1e-4f);
    // The channels cover both parts of the sRGB curve: 0.8 lies on the power section and 0.02 on
    // the straight section near black. Alpha is not a colour value and passes through unchanged.
    Color linear = Color(0.8f, 0.02f, 0.0f, 0.5f).Linear();
    EXPECT_EQ(linear.a, 0.5f);
    EXPECT_TRUE(VecNear(linear.Gamma().ToVec3(), {0.8f, 0.02f, 0.0f}, 1e-5f));

    // Scaling white by 0.5 halves its alpha as well. Halfway from black, alpha runs from 1 to 0.5
    // and gives 0.75, while the colour channels run from 0 to 0.5 and give 0.25.
    Color mixed = Lerp(Color::Black, Color::White * 0.5f, 0.5f);
    EXPECT_TRUE(VecNear(glm::vec3(mixed.ToVec4()), glm::vec3(0.25f), 1e-6f));
    EXPECT_NEAR(mixed.a, 0.75f, 1e-6f);
}

// ---- Noise --------------------------------------------------------------------------------------

TEST(Noise, PerlinRangeLatticeAndPeriod) {
    // The extremes start at the opposite ends of the range, so samples replace them as the grid is
    // walked.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            float x = -50.0f + i * 0.37f;
            float y = -50.0f + j * 0.29f;
            float value = PerlinNoise(x, y);
            lowest = std::fmin(lowest, value);
            highest = std::fmax(highest, value);
            // The pattern repeats after 256 units on both axes. The tolerance is needed because
            // adding 256 or 512 costs the coordinates some of their low bits.
            ASSERT_NEAR(PerlinNoise(x + 256.0f, y - 512.0f), value, 1e-3f) << x << ", " << y;
        }
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    // The output must use most of its range, not sit in a narrow band around 0.5.
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);

    for (int x = -3; x <= 3; ++x) {
        // Gradient noise contributes nothing at whole coordinates, which leaves exactly the middle
        // of the range, for negative coordinates too.
        for (int y = -3; y <= 3; ++y)
            EXPECT_EQ(PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f) << x << ", " << y;
    }
    // Pinned values: generated terrain must come out the same on every build and platform.
    EXPECT_NEAR(PerlinNoise(12.34f, -5.67f), 0.4234764f, 1e-6f);
    EXPECT_NEAR(PerlinNoise(-100.25f, 3.75f), 0.2910423f, 1e-6f);
    // The two axes must not be interchangeable, or the noise would be mirrored along the diagonal.
    EXPECT_NE(PerlinNoise(12.34f, 5.67f), PerlinNoise(5.67f, 12.34f));
}

TEST(Noise, PerlinIsContinuous) {
    // Dense walks along both axes, across cell borders and the origin: neighbouring samples 0.001
    // apart may differ only by what the steepest slope (about 1.4 per unit) allows.
    const float step = 1e-3f;
    for (float across : {-1.3f, 0.0f, 0.45f, 2.7f}) {
        float previousX = PerlinNoise(-3.0f, across);
        float previousY = PerlinNoise(across, -3.0f);
        for (int i = 1; i <= 6000; ++i) {
            // Computed from the index rather than summed up, so rounding does not build up over
            // 6000 steps.
            float along = -3.0f + static_cast<float>(i) * step;
            float valueX = PerlinNoise(along, across);
            float valueY = PerlinNoise(across, along);
            // A slope of 1.4 over a step of 0.001 allows a change of 0.0014, so the limit leaves
            // about twice that. A jump at a cell border would exceed it.
            ASSERT_LT(std::fabs(valueX - previousX), 3e-3f) << "x " << along << ", y " << across;
            ASSERT_LT(std::fabs(valueY - previousY), 3e-3f) << "x " << across << ", y " << along;
            previousX = valueX;
            previousY = valueY;
        }
    }
    // Smooth, not merely continuous: the slope agrees on both sides of each cell border.
    for (float border = -2.0f; border <= 2.0f; border += 1.0f) {
        for (float across : {-1.3f, 0.45f}) {
            float here = PerlinNoise(border, across);
            // One-sided differences: each slope uses samples from its own cell, so a kink at the
            // border shows up as two different values.
            float left = (here - PerlinNoise(border - step, across)) / step;
            float right = (PerlinNoise(border + step, across) - here) / step;
            EXPECT_NEAR(left, right, 0.05f) << "border " << border << ", y " << across;
        }
    }
}

// ---- Random -------------------------------------------------------------------------------------

TEST(Random, SeedDeterminesSequence) {
    // Pinned outputs: a change here breaks replays recorded on any platform.
    Random random(42);
    EXPECT_EQ(random.NextUInt(), 0x69e85a2au);
    EXPECT_EQ(random.NextUInt(), 0xf843fad0u);
    EXPECT_EQ(random.NextUInt(), 0x0105185fu);

    // Equal seeds must give equal values at each draw. The neighbouring seed 8 must differ in
    // nearly all of them; a few chance matches are tolerated.
    Random a(7);
    Random b(7);
    Random other(8);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        float value = a.Value();
        ASSERT_EQ(value, b.Value());
        if (value != other.Value()) ++differences;
    }
    EXPECT_GT(differences, 90);

    // Seeding again restarts the sequence from its beginning, while restoring a saved state
    // continues from the exact point where it was taken.
    auto saved = a.GetState();
    float next = a.Value();
    a.Seed(7);
    EXPECT_EQ(a.Value(), Random(7).Value());
    a.SetState(saved);
    EXPECT_EQ(a.Value(), next);

    // The shared generator follows the same rules as a separate one, so the same seed gives the
    // same sequence in both.
    Random::Global().Seed(99);
    Random reference(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Global().Range(0, 1000), reference.Range(0, 1000));
}

TEST(Random, RangesStayInBounds) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int value = random.Range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        seen.insert(value);
        // The widest range: the distance between its ends does not fit in an int, so it must not
        // be computed as a signed difference.
        int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        int negative = random.Range(-5, -2);
        ASSERT_GE(negative, -5);
        ASSERT_LT(negative, -2);
    }
    // All three values have turned up, so the exclusive upper bound does not cost the value below
    // it.
    EXPECT_EQ(seen.size(), 3u);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);

    for (int i = 0; i < 1000; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        float ranged = random.Range(0.1f, 0.7f);
        ASSERT_GE(ranged, 0.1f);
        ASSERT_LE(ranged, 0.7f);
        // Float ranges accept their ends in either order and, unlike integer ranges, include both
        // of them.
        float swapped = random.Range(3.0f, -3.0f);
        ASSERT_GE(swapped, -3.0f);
        ASSERT_LE(swapped, 3.0f);
    }
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);

    // States whose next output is all ones or all zeros: both ends of the float ranges are reachable.
    random.SetState({1u, 0x831c71c7u, 2u, 3u});
    EXPECT_EQ(random.NextUInt(), 0xffffffffu);
    // Each draw advances the state, so it has to be set again before every check that needs the
    // same output.
    random.SetState({1u, 0x831c71c7u, 2u, 3u});
    EXPECT_EQ(random.Value(), 1.0f);
    random.SetState({1u, 0x831c71c7u, 2u, 3u});
    // The largest output must land exactly on the upper end. Rounding in the interpolation could
    // otherwise step past 0.7.
    EXPECT_EQ(random.Range(0.1f, 0.7f), 0.7f);
    random.SetState({1u, 0u, 2u, 3u});
    EXPECT_EQ(random.Value(), 0.0f);
}

TEST(Random, ShapesAndRotationsAreUniform) {
    Random random(2024);
    const int samples = 20000;
    glm::vec3 meanOnSphere(0.0f);
    int innerHalf = 0;
    int innerCircle = 0;
    glm::vec3 meanForward(0.0f);
    glm::vec3 meanSquaredForward(0.0f);
    for (int i = 0; i < samples; ++i) {
        glm::vec3 on = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        // Even coverage cancels out in the sum, so a mean away from zero reveals a preferred
        // direction.
        meanOnSphere += on;

        glm::vec3 inside = random.InsideUnitSphere();
        ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
        // Counts points within half the radius, which exposes a radius picked evenly from 0 to 1:
        // that would put half of the points there.
        if (glm::length(inside) < 0.5f) ++innerHalf;

        glm::vec2 disc = random.InsideUnitCircle();
        ASSERT_LE(glm::length(disc), 1.0f + 1e-6f);
        if (glm::length(disc) < 0.5f) ++innerCircle;

        glm::quat rotation = random.UniformRotation();
        ASSERT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
        glm::vec3 forward = Forward(rotation);
        meanForward += forward;
        meanSquaredForward += forward * forward;
    }
    const float n = static_cast<float>(samples);
    EXPECT_TRUE(VecNear(meanOnSphere / n, glm::vec3(0.0f), 0.03f));
    // Uniform volume puts 1/8 of the points within half the radius, and 1/4 for the disc.
    EXPECT_NEAR(innerHalf / n, 0.125f, 0.01f);
    EXPECT_NEAR(innerCircle / n, 0.25f, 0.015f);
    // Rotated forward must cover the sphere evenly: zero mean and a third of the energy per axis
    // (uniform Euler angles, for instance, would crowd the poles).
    EXPECT_TRUE(VecNear(meanForward / n, glm::vec3(0.0f), 0.03f));
    // The squares of a unit vector add up to 1, so an even spread gives each axis one third. This
    // catches clustering around opposite poles, which the mean alone would miss because the two
    // sides cancel.
    EXPECT_TRUE(VecNear(meanSquaredForward / n, glm::vec3(1.0f / 3.0f), 0.02f));
}

}  // namespace
}  // namespace engine
