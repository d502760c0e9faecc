// The island's ground as the physics sees it: the surface the ground mesh shows, under every point a
// walker can stand on, across the seams of its grid and out to its edges.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/GroundFollower.h"
#include "game/presentation/IslandTerrain.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr int kFloor = 10;
constexpr float kTolerance = 2e-3f;  // world units

class IslandGroundTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Built when it wakes, so it is measured out while its object is inactive.
        auto* object = engine::GameObject::Create("Island");
        object->SetActive(false);
        island = object->AddComponent<IslandTerrain>();
        island->size = 40.0f;
        island->resolution = 40;
        island->radius = 14.0f;
        island->floorLayer = kFloor;
        island->hills = {{6.0f, 4.0f, 4.0f}};
        island->pathPoints = {{-10.0f, -3.0f}, {8.0f, 5.0f}};
        island->treeCount = 0;
        island->rockCount = 0;
        object->SetActive(true);
        Frames(1);
        for (auto* renderer : object->GetComponentsInChildren<engine::MeshRenderer>())
            if (renderer->GetGameObject().Name() == "Ground") ground = renderer->mesh.get();
        ASSERT_NE(ground, nullptr);
    }

    // The ground mesh's own triangle under (x, z), read from its vertices: its height and its normal.
    void MeshSurface(float x, float z, float& height, glm::vec3& normal) const {
        const int n = island->resolution;
        const float step = island->size / static_cast<float>(n);
        const float u = std::clamp((x + island->size * 0.5f) / step, 0.0f, static_cast<float>(n));
        const float v = std::clamp((z + island->size * 0.5f) / step, 0.0f, static_cast<float>(n));
        const int i = std::min(static_cast<int>(u), n - 1);
        const int j = std::min(static_cast<int>(v), n - 1);
        const auto& p = ground->Positions();
        auto at = [&](int a, int b) { return p[static_cast<std::size_t>(b * (n + 1) + a)]; };
        glm::vec3 a, b, c;
        if ((u - static_cast<float>(i)) + (v - static_cast<float>(j)) <= 1.0f) {
            a = at(i, j), b = at(i, j + 1), c = at(i + 1, j);
        } else {
            a = at(i + 1, j), b = at(i, j + 1), c = at(i + 1, j + 1);
        }
        normal = glm::normalize(glm::cross(b - a, c - a));
        // The plane through the triangle, at (x, z).
        height = a.y - (normal.x * (x - a.x) + normal.z * (z - a.z)) / normal.y;
    }

    IslandTerrain* island = nullptr;
    const engine::Mesh* ground = nullptr;
};

TEST_F(IslandGroundTest, TheGroundsHeightAndSlopeAreTheMeshsAtEveryKindOfPoint) {
    const float step = island->size / static_cast<float>(island->resolution);
    // Where two triangles meet, either one's slope is the ground's; inside one, it is that one's.
    struct Spot {
        const char* what;
        glm::vec2 at;
        bool insideATriangle;
    };
    for (const Spot& spot :
         {Spot{"a grid point on the grass", {-3.0f * step, 2.0f * step}, false},
          Spot{"inside a cell on the path", {0.31f, 0.77f}, true},
          Spot{"inside a cell's second triangle on a hill", {6.0f + 0.7f * step, 4.0f + 0.6f * step}, true},
          Spot{"on a cell's diagonal on a hill", {6.0f + 0.5f * step, 4.0f + 0.5f * step}, false},
          Spot{"on a seam between cells on the beach", {12.6f, 2.0f * step}, false},
          Spot{"under the sea", {-17.3f, 16.2f}, true},
          Spot{"at the grid's edge", {island->size * 0.5f - 0.01f, 1.3f}, true}}) {
        SCOPED_TRACE(spot.what);
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({spot.at.x, 20.0f, spot.at.y}, {0, -1, 0}), hit,
                                             40.0f, engine::LayerMask::Of(kFloor)));
        float height = 0.0f;
        glm::vec3 normal(0.0f);
        MeshSurface(spot.at.x, spot.at.y, height, normal);
        EXPECT_NEAR(hit.point.y, height, kTolerance);
        if (!spot.insideATriangle) continue;
        EXPECT_NEAR(hit.normal.x, normal.x, kTolerance);
        EXPECT_NEAR(hit.normal.y, normal.y, kTolerance);
        EXPECT_NEAR(hit.normal.z, normal.z, kTolerance);
    }
}

// A walker kept on the ground by its downward ray is on the ground at every step of a walk along a
// seam of the grid, along the cells' diagonals, over the hill and out to the grid's edge: no step finds
// a gap between triangles to drop through.
TEST_F(IslandGroundTest, AWalkerStaysOnTheGroundAcrossTheSeamsAndToTheEdge) {
    const float step = island->size / static_cast<float>(island->resolution);
    const float edge = island->size * 0.5f - 0.01f;  // world units: just inside the grid
    struct Walk {
        const char* what;
        glm::vec2 from;
        glm::vec2 to;
    };
    for (const Walk& walk :
         {Walk{"along a seam", {-edge, 3.0f * step}, {edge, 3.0f * step}},
          Walk{"along the diagonals", {-10.0f * step, 10.0f * step}, {10.0f * step, -10.0f * step}},
          Walk{"over the hill", {2.0f, 0.0f}, {10.0f, 8.0f}},
          Walk{"along the grid's edge", {edge, -edge}, {edge, edge}}}) {
        SCOPED_TRACE(walk.what);
        auto* walker = engine::GameObject::Create("Walker");
        walker->AddComponent<GroundFollower>()->floorLayer = kFloor;
        constexpr int kSteps = 400;
        int off = 0;
        for (int s = 0; s <= kSteps; ++s) {
            const glm::vec2 at = glm::mix(walk.from, walk.to, static_cast<float>(s) / kSteps);
            // Where the last frame left it in height, as a walk does.
            walker->GetTransform().SetPosition({at.x, walker->GetTransform().Position().y, at.y});
            Frames(1);
            float height = 0.0f;
            glm::vec3 normal(0.0f);
            MeshSurface(at.x, at.y, height, normal);
            if (std::abs(walker->GetTransform().Position().y - height) > kTolerance) ++off;
        }
        EXPECT_EQ(off, 0) << "steps off the ground";
        engine::Destroy(walker);
        Frames(1);
    }
}

}  // namespace
