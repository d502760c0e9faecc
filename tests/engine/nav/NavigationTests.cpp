/*
 * Walks agents over a navigation mesh built from a flat plane, with or without a wall, and queries
 * that mesh through static NavMesh calls. A walking test builds the ground first, then creates its
 * agents, lets at least one frame pass, sets a destination and measures positions as frames go by.
 * The mesh is shared state that goes with the surface that built it, so the baking test destroys
 * one surface and runs a frame before it loads the next.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

class NavigationTest : public testing_support::EngineTest {
protected:
    // Ground 20 m square round the origin; with a wall, a 12 m wall across x = 0 from z -6 to 6.
    NavMeshSurface* Ground(bool wall) {
        // Ground and wall hang under Island before the surface is added, because the build runs
        // inside AddComponent; geometry parented later is missing until BuildNavMesh is called
        // again.
        auto* root = GameObject::Create("Island");
        auto* ground = GameObject::Create("Ground", &root->GetTransform());
        ground->AddComponent<MeshRenderer>()->mesh = MeshFactory::CreatePlane(glm::vec2(20.0f), 4);
        if (wall) {
            auto* block = GameObject::Create("Wall", &root->GetTransform());
            // A box 2 m tall centred at y 1 stands on the ground. Its footprint is x -0.5 to 0.5
            // and z -6 to 6, the bounds the wall test checks against.
            block->GetTransform().SetPosition({0, 1, 0});
            block->AddComponent<MeshRenderer>()->mesh = MeshFactory::CreateBox({1, 2, 12});
        }
        // Built as it is created, as when its scene loads.
        auto* surface = root->AddComponent<NavMeshSurface>();
        EXPECT_TRUE(NavMesh::HasNavMesh());
        return surface;
    }

    static NavMeshAgent* Agent(const std::string& name, const glm::vec3& position) {
        auto* object = GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        return object->AddComponent<NavMeshAgent>();
    }

    static glm::vec3 At(const NavMeshAgent* agent) { return agent->GetTransform().Position(); }

    static float Flat(const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }
};

TEST_F(NavigationTest, AnAgentWalksRoundAWallToItsDestination) {
    Ground(true);
    NavMeshAgent* agent = Agent("Walker", {-5, 0, 0});
    Frames(1);
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    Frames(1);
    // Round the wall the way is about 7.5 m to the corner at (-0.5, 6), 1 m along the end and 7.5
    // m on to the goal, 16 m in all, so the bound of 14 m leaves slack yet rules out the straight
    // line.
    EXPECT_TRUE(agent->HasPath());
    // Round the wall's end: longer than the straight 10 m.
    EXPECT_GT(agent->RemainingDistance(), 14.0f);
    float widest = 0.0f;
    for (int i = 0; i < 60 * 15 && Flat(At(agent), {5, 0, 0}) > 0.2f; ++i) {
        Frames(1);
        const glm::vec3 at = At(agent);
        widest = std::max(widest, std::abs(at.z));
        ASSERT_FALSE(std::abs(at.x) < 0.5f && std::abs(at.z) < 6.0f)
            << "walked through the wall at z " << at.z;
    }
    EXPECT_LT(Flat(At(agent), {5, 0, 0}), 0.2f);
    EXPECT_GT(widest, 6.0f);
    EXPECT_LT(agent->RemainingDistance(), 0.2f);
}

TEST_F(NavigationTest, AnAgentReportsItsVelocityStopsAndResumes) {
    Ground(false);
    NavMeshAgent* agent = Agent("Walker", {-8, 0, 0});
    // At 20 m/s² the agent needs 2 / 20 = 0.1 s to reach 2 m/s, and the 16 m walk lasts about 8 s,
    // so the reading after 60 frames falls on the steady stretch between.
    agent->speed = 2.0f;
    agent->acceleration = 20.0f;
    Frames(1);
    agent->SetDestination({8, 0, 0});
    Frames(60);
    EXPECT_NEAR(agent->Velocity().x, 2.0f, 0.05f);
    EXPECT_NEAR(agent->Velocity().z, 0.0f, 0.05f);
    EXPECT_NEAR(agent->GetTransform().Forward().x, 1.0f, 0.05f) << "it faces where it walks";

    agent->SetIsStopped(true);
    EXPECT_TRUE(agent->IsStopped());
    Frames(30);
    // The first 30 frames give the agent time to brake. The position is taken after them, so the
    // next 30 measure standing still and not the braking distance.
    const glm::vec3 held = At(agent);
    Frames(30);
    EXPECT_LT(glm::length(agent->Velocity()), 0.01f);
    EXPECT_LT(Flat(At(agent), held), 0.01f);
    EXPECT_TRUE(agent->HasPath()) << "the destination is kept";

    agent->SetIsStopped(false);
    for (int i = 0; i < 60 * 10 && Flat(At(agent), {8, 0, 0}) > 0.2f; ++i) Frames(1);
    EXPECT_LT(Flat(At(agent), {8, 0, 0}), 0.2f);
}

TEST_F(NavigationTest, AStoppingDistanceEndsTheWalkShortOfTheDestination) {
    Ground(false);
    NavMeshAgent* agent = Agent("Walker", {-8, 0, 0});
    agent->stoppingDistance = 2.0f;
    Frames(1);
    agent->SetDestination({8, 0, 0});
    Frames(60 * 8);
    // 8 - 2 = 6, with half a metre of give. The speed check after it rules out an agent that is
    // just passing this point.
    EXPECT_NEAR(At(agent).x, 6.0f, 0.5f);
    EXPECT_LT(glm::length(agent->Velocity()), 0.01f);
}

TEST_F(NavigationTest, TwoAgentsWalkingHeadOnPassWithoutGoingThroughEachOther) {
    Ground(false);
    NavMeshAgent* a = Agent("A", {-6, 0, 0});
    NavMeshAgent* b = Agent("B", {6, 0, 0});
    Frames(1);
    a->SetDestination({6, 0, 0});
    b->SetDestination({-6, 0, 0});
    float closest = 100.0f;
    for (int i = 0; i < 60 * 15; ++i) {
        Frames(1);
        closest = std::min(closest, Flat(At(a), At(b)));
    }
    // Two radii of 0.5 m: the crowd keeps them about a metre apart; a little give is allowed.
    EXPECT_GT(closest, 0.8f);
    EXPECT_LT(Flat(At(a), {6, 0, 0}), 0.3f);
    EXPECT_LT(Flat(At(b), {-6, 0, 0}), 0.3f);
}

TEST_F(NavigationTest, AgentsOffTheMeshSnapWhenNearAndWarnOnceWhenNot) {
    LogCapture log;
    Ground(false);
    NavMeshAgent* near = Agent("Near", {2, 1.0f, 3});
    NavMeshAgent* far = Agent("Far", {40, 0, 0});
    Frames(5);
    EXPECT_NEAR(At(near).y, 0.0f, 0.2f) << "put on the ground below";
    EXPECT_TRUE(near->IsOnNavMesh());
    EXPECT_FALSE(far->IsOnNavMesh());
    EXPECT_EQ(At(far), glm::vec3(40, 0, 0));
    // One warning after five frames: the agent that found no ground complains once, not each
    // frame, and the one that snapped adds none.
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Far"));

    // A destination past the edge: the walk ends on the edge nearest to it.
    near->SetDestination({30, 0, 3});
    Frames(60 * 10);
    // The plane ends at x 10 and the mesh stops short of that by about the agent's radius, so the
    // walk ends near 9.5 and the bound is 9.
    EXPECT_GT(At(near).x, 9.0f);
    EXPECT_NEAR(At(near).z, 3.0f, 0.3f);

    EXPECT_TRUE(near->Warp({-5, 0, -5}));
    EXPECT_LT(Flat(At(near), {-5, 0, -5}), 0.01f);
    EXPECT_FALSE(near->HasPath());
    Frames(10);
    EXPECT_LT(Flat(At(near), {-5, 0, -5}), 0.01f);
}

TEST_F(NavigationTest, QueriesFindNearestPointsRaysAndPaths) {
    Ground(true);
    // A raised platform 5 m up and away, that nothing leads to.
    auto* island = GameObject::Create("Far island", &GameObject::Find("Island")->GetTransform());
    island->GetTransform().SetPosition({40, 5, 0});
    island->AddComponent<MeshRenderer>()->mesh = MeshFactory::CreatePlane(glm::vec2(6.0f), 2);
    // Ground already built the mesh, so the platform needs a second build to be in it.
    ASSERT_TRUE(GameObject::Find("Island")->GetComponent<NavMeshSurface>()->BuildNavMesh());

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-3, 2, 2}, hit, 3.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
    EXPECT_NEAR(hit.position.x, -3.0f, 0.01f);
    EXPECT_FALSE(NavMesh::SamplePosition({-3, 8, 2}, hit, 3.0f)) << "out of reach";

    // True means blocked. The wall's face is at x -0.5 and the agent's radius is 0.5, so the line
    // stops near x -1; the line at z 8 runs clear of the wall's end at 6 and gives false.
    EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {5, 0, 0}, hit)) << "the wall stops it";
    EXPECT_NEAR(hit.position.x, -1.0f, 0.3f) << "at the wall less the agent's radius";
    EXPECT_FALSE(NavMesh::Raycast({-5, 0, 8}, {5, 0, 8}, hit)) << "past the wall's end";

    EXPECT_TRUE(NavMesh::PathExists({-5, 0, 0}, {5, 0, 0}));
    EXPECT_FALSE(NavMesh::PathExists({-5, 0, 0}, {40, 5, 0})) << "the island is cut off";
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_GE(path.corners.size(), 3u) << "a corner at the wall's end";
    // CalculatePath succeeds here although PathExists was false for the same two points: a path
    // that gets part of the way counts, so callers must read the status.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {40, 5, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
}

TEST_F(NavigationTest, ABuildWithNothingWalkableLogsAndLeavesAgentsStanding) {
    LogCapture log;
    auto* root = GameObject::Create("Empty");
    // Kept inactive while the mask and the child are set up, since activating the object is what
    // starts the build.
    root->SetActive(false);
    auto* surface = root->AddComponent<NavMeshSurface>();
    surface->layerMask = LayerMask::Of(5);
    auto* ground = GameObject::Create("Ground", &surface->GetTransform());
    ground->AddComponent<MeshRenderer>()->mesh = MeshFactory::CreatePlane();  // on layer 0, not asked for
    root->SetActive(true);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Empty"));
    EXPECT_FALSE(NavMesh::HasNavMesh());
    NavMeshAgent* agent = Agent("Walker", {1, 0, 1});
    Frames(5);
    EXPECT_FALSE(agent->SetDestination({3, 0, 3}));
    Frames(5);
    EXPECT_EQ(At(agent), glm::vec3(1, 0, 1));
}

TEST_F(NavigationTest, ABakedMeshLoadsInsteadOfBuildingAndADamagedOneIsBuiltInstead) {
    testing_support::TempFolder folder;
    const std::string file = (folder.path / "island.navmesh").string();
    NavMeshSurface* baker = Ground(true);
    ASSERT_TRUE(baker->BakeTo(file));
    const int polygons = NavMesh::PolygonCount();
    Destroy(&baker->GetGameObject());
    Frames(1);
    // Fatal, because a mesh left over from the baker would let the loading checks below pass
    // without the file.
    ASSERT_FALSE(NavMesh::HasNavMesh()) << "the mesh went with its surface";

    // A surface with nothing below it: only the file can give it a mesh.
    auto loadFrom = [](const std::string& path) {
        auto* object = GameObject::Create("Shipped");
        object->SetActive(false);
        object->AddComponent<NavMeshSurface>()->bakedNavMesh = path;
        object->SetActive(true);
        return object;
    };
    {
        LogCapture log;
        GameObject* shipped = loadFrom(file);
        EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
        EXPECT_EQ(NavMesh::PolygonCount(), polygons);
        EXPECT_TRUE(NavMesh::PathExists({-5, 0, 0}, {5, 0, 0}));
        EXPECT_LT(shipped->GetComponent<NavMeshSurface>()->LastBuildMilliseconds(), 50.0);
        Destroy(shipped);
        Frames(1);
    }

    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first iterator keep the line from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        // Gets its own copy of the good bytes to alter. An empty result means that no file is
        // written, which makes the missing case.
        std::function<std::string(std::string)> spoil;
    };
    const Case cases[] = {
        {"missing", [](std::string) { return std::string(); }},
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"one byte more", [](std::string b) { return b + "x"; }},
        {"another kind of file", [](std::string b) { return "PNG" + b.substr(3); }},
        {"a count made huge",
         [](std::string b) {
             // The count starts at byte 8 + 24 = 32, lowest byte first, so byte 35 is its top one.
             // 0x7f there makes it at least 0x7f000000, over two billion, while the file keeps its
             // size.
             b.replace(
                 8 + 24 + 3, 1, 1,
                 static_cast<char>(0x7f));  // the top byte of the polygon count, past the tag and six fields
             return b;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string spoiled = (folder.path / (std::string(c.name) + ".navmesh")).string();
        if (const std::string content = c.spoil(bytes); !content.empty())
            std::ofstream(spoiled, std::ios::binary) << content;
        LogCapture log;
        GameObject* shipped = loadFrom(spoiled);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not be read"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Shipped")) << "built instead, from nothing";
        EXPECT_FALSE(NavMesh::HasNavMesh());
        Destroy(shipped);
        Frames(1);
    }
}

}  // namespace
