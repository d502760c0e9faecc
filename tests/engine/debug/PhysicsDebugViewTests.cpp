/*
 * Draws small scenes with the physics debug view and judges the pictures by counting pixels close
 * to each of the view's colours. Each test sets up a camera and objects, creates the view on the
 * fixture's renderer, and takes a new frame after each change, since a picture shows only the
 * state at the time it was drawn. Limiting the count to a range of columns tells which object an
 * outline belongs to.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/debug/PhysicsDebugView.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

class PhysicsDebugViewTest : public testing_support::RenderTest {};

// Pixels of the frame within a few steps of the colour, in the columns [from, to).
int CountNear(const Texture& frame, const Color& color, int from, int to) {
    const Color32 want = color.ToColor32();
    int count = 0;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = from; x < to; ++x) {
            const Color32 got = frame.GetPixel(x, y);
            // All three channels must be less than 40 away: for a wanted value of 200, 161 to 239
            // pass. Alpha is not compared.
            if (std::abs(got.r - want.r) < 40 && std::abs(got.g - want.g) < 40 &&
                std::abs(got.b - want.b) < 40)
                ++count;
        }
    return count;
}

TEST_F(PhysicsDebugViewTest, ShownItOutlinesEachKindInItsColourOverTheScene) {
    AddCamera({0, 6, -9}, {0, 0, 0}, Color::Black);
    auto* zone = GameObject::Create("Zone");
    zone->GetTransform().SetPosition({-2.5f, 0.5f, 0});
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    auto* rock = GameObject::Create("Rock");
    rock->GetTransform().SetPosition({2.5f, 0.5f, 0});
    rock->AddComponent<BoxCollider>();
    // A crate hidden inside a solid box the renderer draws: the outline shows through.
    auto* crate = AddShape(PrimitiveType::Box, {0, 0.5f, 0}, Material::Create(Color::Red, ShaderKind::Unlit));
    // Large enough to enclose the ball placed at the same centre below, which is 0.8 across.
    crate->GetTransform().SetLocalScale(glm::vec3(1.2f));
    auto* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition({0, 0.5f, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.4f;
    Rigidbody* body = ball->AddComponent<Rigidbody>();
    // Without this the ball would fall away from the middle of the box.
    body->useGravity = false;

    PhysicsDebugView view(*renderer);
    auto hidden = Frame();
    // The view exists but is not shown yet. A count of zero also proves that the scene itself has
    // nothing in the trigger's colour.
    EXPECT_EQ(CountNear(*hidden, PhysicsDebugView::kTrigger, 0, Width), 0);

    view.SetShown(true);
    auto awake = Frame();
    // The camera looks along +z, so the zone at -x is on the left of the picture.
    EXPECT_GT(CountNear(*awake, PhysicsDebugView::kTrigger, 0, Width / 2), 20) << "the trigger";
    EXPECT_EQ(CountNear(*awake, PhysicsDebugView::kTrigger, 2 * Width / 3, Width), 0);
    EXPECT_GT(CountNear(*awake, PhysicsDebugView::kStatic, Width / 2, Width), 20) << "the static rock";
    EXPECT_GT(CountNear(*awake, PhysicsDebugView::kAwake, Width / 3, 2 * Width / 3), 10) << "through the box";

    // Only the body's state changes, so the outline in the middle must swap colours: none of the
    // awake colour is left anywhere in the frame.
    body->Sleep();
    auto asleep = Frame();
    EXPECT_EQ(CountNear(*asleep, PhysicsDebugView::kAwake, 0, Width), 0);
    EXPECT_GT(CountNear(*asleep, PhysicsDebugView::kAsleep, Width / 3, 2 * Width / 3), 10) << "asleep";
}

TEST_F(PhysicsDebugViewTest, TheNavigationMeshIsOutlined) {
    AddCamera({0, 12, -12}, {0, 0, 0}, Color::Black);
    auto* island = GameObject::Create("Island");
    auto* ground = GameObject::Create("Ground", &island->GetTransform());
    ground->AddComponent<MeshRenderer>()->mesh = MeshFactory::CreatePlane(glm::vec2(10.0f), 2);
    // Added once the ground is already below the island. The mesh is expected immediately
    // afterwards, without a frame in between.
    island->AddComponent<NavMeshSurface>();
    // With no mesh there would be nothing to outline, and the failure would wrongly point at the
    // view.
    ASSERT_TRUE(NavMesh::HasNavMesh());
    PhysicsDebugView view(*renderer);
    view.SetShown(true);
    auto frame = Frame();
    EXPECT_GT(CountNear(*frame, PhysicsDebugView::kNavMesh, 0, Width), 30);
}

}  // namespace
