/*
 * Checks the geometry the engine makes itself and the world box a renderer reports for it. The
 * built-in shapes are compared with hand-written sizes and then with themselves: stored normals,
 * triangle corner order and rebuilt normals have to agree. Broken meshes go to the validator,
 * which must refuse them and log the reason. Only the world bounds test needs live game objects
 * and so runs on the engine fixture. Three of the four tests walk a table of cases and put the
 * shape or label into the failure message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

::testing::AssertionResult Close(const glm::vec3& actual, const glm::vec3& expected,
                                 float tolerance = 1e-4f) {
    // The limit is one straight-line distance rather than a check per axis, and a gap exactly
    // equal to the tolerance still passes.
    if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

TEST(Primitives, BoundsNormalsAndWindingAgree) {
    // Closed shapes leave flatNormal at zero, and it is not read for them.
    struct Case {
        PrimitiveType type;
        glm::vec3 size;
        bool closed;           // convex and closed: every normal points away from the middle
        glm::vec3 flatNormal;  // for flat shapes, the one normal
    };
    // Sizes are full extents: the capsule, 2 high around the origin, reaches from y = -1 to y = 1.
    // A plane has no height and a quad no depth, hence their zeros.
    const Case cases[] = {
        {PrimitiveType::Box, {1, 1, 1}, true, {}},
        {PrimitiveType::Sphere, {1, 1, 1}, true, {}},
        {PrimitiveType::Cylinder, {1, 2, 1}, true, {}},
        {PrimitiveType::Cone, {1, 1, 1}, true, {}},
        {PrimitiveType::Capsule, {1, 2, 1}, true, {}},
        {PrimitiveType::Plane, {10, 0, 10}, false, {0, 1, 0}},
        {PrimitiveType::Quad, {1, 1, 0}, false, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(PrimitiveName(c.type)));
        auto mesh = MeshFactory::Primitive(c.type);
        ASSERT_TRUE(mesh);
        // Compares the pointers, not the contents, so the second request must hand back the very
        // same mesh.
        EXPECT_EQ(MeshFactory::Primitive(c.type), mesh) << "one shared mesh per shape";
        EXPECT_TRUE(mesh->Validate());
        EXPECT_TRUE(Close(mesh->GetBounds().center, glm::vec3(0.0f), 1e-5f));
        EXPECT_TRUE(Close(mesh->GetBounds().Size(), c.size, 1e-5f));
        // A mismatch ends the test here, because the loops below use one vertex number for both
        // positions and normals.
        ASSERT_EQ(mesh->Normals().size(), mesh->VertexCount());
        ASSERT_EQ(mesh->Uvs().size(), mesh->VertexCount());
        ASSERT_GT(mesh->TriangleCount(), 0u);

        const auto& p = mesh->Positions();
        const auto& n = mesh->Normals();
        for (std::size_t v = 0; v < p.size(); ++v) {
            EXPECT_NEAR(glm::length(n[v]), 1.0f, 1e-5f) << "vertex " << v;
            if (c.closed) {
                // Works because the shape is convex and centred on the origin. A box corner at
                // (0.5, 0.5, 0.5) with normal (1, 0, 0) gives 0.5; the same normal flipped gives
                // -0.5.
                EXPECT_GT(glm::dot(n[v], p[v]), 0.0f) << "vertex " << v << " normal points inwards";
            }
            if (!c.closed) {
                EXPECT_TRUE(Close(n[v], c.flatNormal)) << "vertex " << v;
            }
        }
        // A triangle faces where cross(b - a, c - a) points; that has to be the side its normals show.
        const auto& index = mesh->Indices();
        // Counted over the whole mesh and checked once, so a shape wound the wrong way gives one
        // failure instead of one per corner. A normal lying in the triangle's plane counts as
        // wrong too.
        int against = 0;
        for (std::size_t t = 0; t < index.size(); t += 3) {
            glm::vec3 face = glm::cross(p[index[t + 1]] - p[index[t]], p[index[t + 2]] - p[index[t]]);
            EXPECT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
            for (int k = 0; k < 3; ++k) against += glm::dot(face, n[index[t + k]]) <= 0.0f ? 1 : 0;
        }
        EXPECT_EQ(against, 0) << "corners whose normal faces away from their triangle";

        // Normals rebuilt from the triangles agree with the made ones (where a triangle uses the vertex:
        // the seam copies at the poles and tips may be left over).
        Mesh copy;
        // Only positions and indices are handed over, so the rebuilt normals can come from nothing
        // but the triangles.
        copy.SetPositions(mesh->Positions());
        copy.SetIndices(mesh->Indices());
        copy.RecalculateNormals();
        std::vector<bool> used(p.size(), false);
        for (auto i : index) used[i] = true;
        for (std::size_t v = 0; v < p.size(); ++v)
            if (used[v]) {
                // For unit normals 0.5 is the cosine of 60 degrees. The room is needed because a
                // rebuilt normal follows the flat triangles, not the smooth shape.
                EXPECT_GT(glm::dot(copy.Normals()[v], n[v]), 0.5f) << "vertex " << v;
            }
    }
}

TEST(Primitives, SizedVariantsAndNames) {
    EXPECT_TRUE(Close(MeshFactory::CreateBox({2, 3, 4})->GetBounds().Size(), {2, 3, 4}));
    EXPECT_TRUE(Close(MeshFactory::CreatePlane({4, 6}, 2)->GetBounds().Size(), {4, 0, 6}));
    // The radius of 0.25 gives the width of 0.5, and the height of 3 includes the round ends.
    EXPECT_TRUE(Close(MeshFactory::CreateCapsule(0.25f, 3)->GetBounds().Size(), {0.5f, 3, 0.5f}, 1e-5f));
    // Two steps along each side make 2 x 2 cells of two triangles, so 8.
    EXPECT_EQ(MeshFactory::CreatePlane({4, 6}, 2)->TriangleCount(), 8u);
    // Quad has to stay the last enumerator; one added after it would not be reached by this loop.
    for (int i = 0; i <= static_cast<int>(PrimitiveType::Quad); ++i) {
        auto type = static_cast<PrimitiveType>(i);
        EXPECT_EQ(PrimitiveFromName(PrimitiveName(type)), type);
    }
    EXPECT_EQ(PrimitiveFromName("Cube"), std::nullopt);
}

TEST(MeshValidation, ReportsWhatIsWrong) {
    struct Case {
        const char* label;
        std::vector<glm::vec3> normals;
        std::vector<std::uint32_t> indices;
        const char* message;
    };
    // One valid normal per position, so that a case using these fails for its indices alone.
    const std::vector<glm::vec3> three(3, glm::vec3(0, 0, -1));
    const Case cases[] = {
        {"index past the end", three, {0, 1, 3}, "index 3 at 2 is past the 3 positions"},
        {"normals short", {glm::vec3(0, 1, 0)}, {0, 1, 2}, "1 normals for 3 positions"},
        {"partial triangle", three, {0, 1, 2, 0}, "4 indices is not a whole number of triangles"},
    };
    for (const auto& c : cases) {
        Mesh mesh;
        mesh.name = "Broken";
        mesh.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
        mesh.SetNormals(c.normals);
        mesh.SetIndices(c.indices);
        // The capture has to exist before Validate runs, since the message is logged during that
        // call.
        LogCapture log;
        EXPECT_FALSE(mesh.Validate()) << c.label;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.label;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh 'Broken'")) << c.label;
    }
}

using MeshRendererTest = testing_support::EngineTest;

TEST_F(MeshRendererTest, WorldBoundsFollowTheTransform) {
    struct Case {
        const char* label;
        PrimitiveType mesh;
        glm::vec3 position, euler, scale;
        glm::vec3 parentScale;
        glm::vec3 center, size;
    };
    // A unit square turned 45 degrees is cos 45 + sin 45 = 1.414 wide along each axis.
    const float diagonal = std::sqrt(2.0f);
    // The expected boxes stay aligned to the world axes. With scale (2, 1, 1) and a quarter turn
    // about y, the long side ends up along z, giving (1, 1, 2), which also shows that scale is
    // applied before rotation.
    const Case cases[] = {
        {"unit box", PrimitiveType::Box, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
        {"moved", PrimitiveType::Box, {3, -1, 2}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {3, -1, 2}, {1, 1, 1}},
        {"scaled", PrimitiveType::Box, {0, 0, 0}, {0, 0, 0}, {2, 1, 4}, {1, 1, 1}, {0, 0, 0}, {2, 1, 4}},
        {"scaled then turned a quarter",
         PrimitiveType::Box,
         {0, 0, 0},
         {0, 90, 0},
         {2, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {1, 1, 2}},
        {"turned an eighth",
         PrimitiveType::Box,
         {1, 0, 0},
         {0, 45, 0},
         {1, 1, 1},
         {1, 1, 1},
         {1, 0, 0},
         {diagonal, 1, diagonal}},
        {"under a scaled parent",
         PrimitiveType::Box,
         {1, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {3, 3, 3},
         {3, 0, 0},
         {3, 3, 3}},
        {"ground plane tipped on its side",
         PrimitiveType::Plane,
         {0, 5, 0},
         {90, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 5, 0},
         {10, 10, 0}},
    };
    for (const auto& c : cases) {
        auto* parent = GameObject::Create("Parent");
        parent->GetTransform().SetLocalScale(c.parentScale);
        auto* object = GameObject::Create(c.label, &parent->GetTransform());
        // Position, angles and scale are local, so under the parent scaled by 3 the local x of 1
        // becomes 3 in the world.
        object->GetTransform().SetLocalPosition(c.position);
        object->GetTransform().SetLocalEulerAngles(c.euler);
        object->GetTransform().SetLocalScale(c.scale);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = MeshFactory::Primitive(c.mesh);
        Bounds bounds = renderer->WorldBounds();
        EXPECT_TRUE(Close(bounds.center, c.center)) << c.label;
        EXPECT_TRUE(Close(bounds.Size(), c.size)) << c.label;
    }
    // Without a mesh the bounds shrink to a point at the object's position instead of staying at
    // the origin.
    auto* empty = GameObject::Create("No mesh")->AddComponent<MeshRenderer>();
    empty->GetTransform().SetPosition({4, 5, 6});
    EXPECT_EQ(empty->WorldBounds(), Bounds({4, 5, 6}, glm::vec3(0.0f)));
}

}  // namespace
