#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace engine {

// What a navigation mesh is built for: the agent's measures and the grid the ground is sampled on.
struct NavBuildSettings {
    float agentRadius = 0.5f;     // metres
    float agentHeight = 2.0f;     // metres
    float agentMaxClimb = 0.4f;   // metres: steps up to this are walked over
    float agentMaxSlope = 45.0f;  // degrees
    // Metres per grid cell across and up; 0 picks a third of the radius across and half that up.
    float cellSize = 0.0f;
    float cellHeight = 0.0f;
};

// Triangles in world space, as gathered from the scene.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;  // three per triangle

    void Add(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& triangleIndices,
             const glm::mat4& toWorld);
};

// A built navigation mesh, owning its native data.
struct NavMeshData {
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh* mesh = nullptr;
    int polygonCount = 0;

    // The mesh as a file of its own, for a tool to bake and a scene to load; false with the reason.
    bool Save(const std::string& path, std::string& error) const;
    // Null with the reason when the file is missing, not one of these, or from another version.
    static std::unique_ptr<NavMeshData> Load(const std::string& path, std::string& error);
};

// Builds with Recast and Detour; null with the reason in error when there is nothing walkable or a
// step fails.
std::unique_ptr<NavMeshData> BuildNavMeshData(const NavGeometry& geometry, const NavBuildSettings& settings,
                                              std::string& error);

}  // namespace engine
