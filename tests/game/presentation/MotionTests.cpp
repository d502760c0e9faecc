/*
 * Exercises Bezier curves and the things that move along paths or slides. A path is cut into
 * segments up front and then consumed by distance travelled, while a flight steers an item towards
 * a holder that may itself move, driven by a shared per-frame callback list. Flights must leave
 * that list when they finish, are skipped, or lose their item or holder. The flight cases run
 * inside a scene whose loader adds nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/presentation/BezierCurve.h"
#include "game/presentation/BezierPath.h"
#include "game/presentation/PositionTweener.h"
#include "game/presentation/StackableAnimation.h"
#include "game/ui/AppEventBroadcaster.h"
#include "tests/support/GameFixture.h"

namespace {

// Compares component by component; a tolerance of zero demands exact equality.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(BezierTest, CurvesAndPathsCutFourSegmentsPerUnit) {
    // At 0.5 the three points weigh 1/4, 1/2 and 1/4, so x is 2/4 = 0.5 and y is 2/2 = 1.
    ExpectNear(BezierCurve::GetBezier(0.5f, {0, 0, 0}, {0, 2, 0}, {2, 0, 0}), {0.5f, 1.0f, 0.0f});
    ExpectNear(BezierCurve::GetCubicBezier(1.0f, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {3, 0, 0}), {3, 0, 0});
    ExpectNear(BezierCurve::InterpolatePos(BezierHolder({0, 0, 0}, 90.0f, 1.0f),
                                           BezierHolder({2, 0, 0}, 0.0f, 1.0f), 0.5f),
               {1.0f, 0.0f, 0.0f});

    BezierPath path(glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.1f, 0.0f, 0.0f));
    // The path has already taken its first segment off the queue, hence the added one: 1.1 x 4 =
    // 4.4, rounded up to 5.
    EXPECT_EQ(path.QueuedSegments() + 1, 5u) << "ceil(1.1 x 4) segments";
    glm::vec3 at;
    EXPECT_FALSE(path.TraversePath(0.5f, at)) << "a long step skips through segments";
    ExpectNear(at, {0.5f, 0.0f, 0.0f});
    // Only 0.6 units remain, so a step of 5 is cut short at the end point and reports the path as
    // finished.
    EXPECT_TRUE(path.TraversePath(5.0f, at));
    ExpectNear(at, {1.1f, 0.0f, 0.0f});

    // The path starts and ends at the same point, so it gets no segments. It is finished at once
    // and writes the origin, not its own start, into the output.
    BezierPath empty(glm::vec3(1.0f), glm::vec3(2.0f), glm::vec3(1.0f));
    EXPECT_TRUE(empty.TraversePath(0.1f, at));
    ExpectNear(at, {0, 0, 0});
}

class FlightTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::SceneManager::RegisterScene("Scenes/Flight", [](const std::string&) { return true; });
        engine::SceneManager::LoadScene("Flight");
        Frames(1);
    }
};

TEST_F(FlightTest, AFlightFollowsAMovingHolderAndEndsOnItsFinalPosition) {
    auto* item = engine::GameObject::Create("Item");
    auto* holder = engine::GameObject::Create("Holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    int completions = 0;
    StackableAnimation flight(*item);
    flight.StartAnimation(2.0f, 1.0f, glm::vec3(0.0f), *holder, [&] { ++completions; });
    // The frame limit keeps a flight that never ends from hanging the run. The holder moves before
    // each frame, so the flight has to aim at where the holder is now.
    for (int i = 0; i < 40 && flight.IsAnimating(); ++i) {
        holder->GetTransform().SetPosition({10, 0, static_cast<float>(i) * 0.1f});
        Frames(1);
    }
    EXPECT_FALSE(flight.IsAnimating());
    EXPECT_EQ(completions, 1);
    ExpectNear(item->GetTransform().Position(), holder->GetTransform().Position());
}

TEST_F(FlightTest, SkippingEndsAtOnceAndAFlightWhoseItemOrHolderIsGoneStopsWithoutCompleting) {
    // The list is shared by the whole program, so its size is taken beforehand and compared at the
    // end.
    const std::size_t subscribers = Zelk::General::AppEventBroadcaster::UpdateAction.Count();
    auto* item = engine::GameObject::Create("Item");
    auto* holder = engine::GameObject::Create("Holder");
    holder->GetTransform().SetPosition({0, 0, 4});
    int completions = 0;
    StackableAnimation skipped(*item);
    skipped.StartAnimation(0.1f, 1.0f, glm::vec3(0.0f), *holder, [&] { ++completions; });
    skipped.SkipToAnimationEnd();
    // No frame has run since the start: skipping places the item and calls the completion itself.
    EXPECT_EQ(completions, 1);
    ExpectNear(item->GetTransform().Position(), {0, 0, 4});

    for (bool loseHolder : {false, true}) {
        auto* flying = engine::GameObject::Create("Flying");
        auto* target = engine::GameObject::Create("Target");
        StackableAnimation flight(*flying);
        flight.StartAnimation(0.5f, 1.0f, glm::vec3(0.0f), *target, [&] { ++completions; });
        // Two frames put the flight under way before one of its two objects is destroyed.
        Frames(2);
        engine::Destroy(loseHolder ? target : flying);
        Frames(3);
        EXPECT_FALSE(flight.IsAnimating());
        // The one completion is still that of the skipped flight.
        EXPECT_EQ(completions, 1) << (loseHolder ? "holder" : "item") << " gone: no completion";
    }
    EXPECT_EQ(Zelk::General::AppEventBroadcaster::UpdateAction.Count(), subscribers)
        << "every flight unsubscribed";
}

TEST_F(FlightTest, OneFailingPerFrameSubscriberDoesNotSkipTheRest) {
    int after = 0;
    // Added first so that it throws before the counting subscriber gets its turn in each frame.
    Zelk::General::AppEventBroadcaster::UpdateAction.Add(
        [] { throw std::runtime_error("broken subscriber"); });
    Zelk::General::AppEventBroadcaster::UpdateAction.Add([&] { ++after; });
    Frames(2);
    EXPECT_EQ(after, 2);
}

TEST_F(FlightTest, ASecondSlideStopsTheFirstAndEndsExactlyOnItsTarget) {
    auto* object = engine::GameObject::Create("Slider");
    auto* tweener = object->AddComponent<PositionTweener>();
    tweener->Transition({0, 0, 0}, {10, 0, 0});
    Frames(10);
    // Starts while the first slide is still running. If that one carried on, it would keep pulling
    // x towards 10.
    tweener->Transition({0, 5, 0}, {0, 7, 0});
    Frames(70);
    ExpectNear(object->GetTransform().Position(), {0, 7, 0}, 0.0f);
    EXPECT_FALSE(tweener->IsSliding());
}

}  // namespace
