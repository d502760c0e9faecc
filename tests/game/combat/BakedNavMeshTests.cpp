/*
 * Starts the Island scene, copies the navigation mesh it comes up with, rebuilds the mesh from the
 * scene as it stands, and compares the two corner by corner. Both are read through the one current
 * NavMesh, so the first has to be copied before the rebuild.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/support/ShippedSceneFixture.h"

namespace {

using BakedNavMeshTest = testing_support::ShippedSceneTest<>;

std::vector<glm::vec3> PolygonCorners() {
    std::vector<glm::vec3> corners;
    // Puts the corners of all polygons in one list and so loses where each polygon ends: 12
    // corners may be four triangles or three quads. The polygon count is therefore compared as
    // well.
    engine::NavMesh::ForEachPolygon(
        [&](const glm::vec3* at, int count) { corners.insert(corners.end(), at, at + count); });
    return corners;
}

TEST_F(BakedNavMeshTest, TheIslandsBakedMeshIsTheOneItsGroundBuildsNow) {
    // Has to exist before the scene starts, or the load's warning would be missed.
    engine::LogCapture log;
    StartScene("Island");
    auto surfaces = AllOf<engine::NavMeshSurface>();
    ASSERT_EQ(surfaces.size(), 1u);
    engine::NavMeshSurface* surface = surfaces.front();
    ASSERT_FALSE(surface->bakedNavMesh.empty());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "could not be read"))
        << surface->bakedNavMesh << " is missing: run build/tools/bake-navmesh Island";
    const int bakedPolygons = engine::NavMesh::PolygonCount();
    const std::vector<glm::vec3> baked = PolygonCorners();
    // Without this, two empty meshes would pass as equal.
    ASSERT_GT(bakedPolygons, 0);
    ASSERT_TRUE(surface->BuildNavMesh());
    const std::vector<glm::vec3> built = PolygonCorners();
    const std::string stale =
        surface->bakedNavMesh +
        " is stale: the island's ground or what stands on it changed since it was baked; "
        "run build/tools/bake-navmesh Island and commit the file";
    ASSERT_EQ(engine::NavMesh::PolygonCount(), bakedPolygons) << stale;
    // Equal sizes keep baked[i] within range in the loop.
    ASSERT_EQ(built.size(), baked.size()) << stale;
    for (std::size_t i = 0; i < built.size(); ++i)
        ASSERT_LT(glm::length(built[i] - baked[i]), 1e-3f) << stale << " (corner " << i << ")";
}

}  // namespace
