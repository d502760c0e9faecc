#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class Mesh;
class Template;
}  // namespace engine

// Builds the island when the scene starts: a height field with beach, grass, paths and rocky hills,
// the sea around it, and trees and rocks scattered as dressing; then puts the listed objects on the
// ground. The same seed and fields always give the same island.
class IslandTerrain : public engine::Behaviour {
public:
    float size = 64.0f;        // world units along each side of the height field
    int resolution = 96;       // cells along each side
    float radius = 24.0f;      // world units from the centre to the waterline
    float grassHeight = 0.3f;  // world units of the flat walkable ground above the sea
    float hillHeight = 3.0f;   // world units at the top of the rocky hills
    float seaDepth = 2.5f;     // world units below the sea's surface far from the shore
    float pathWidth = 1.4f;    // world units
    int seed = 7;
    int floorLayer = 10;
    // Layer of the wall standing in the shallows all round the coast, which keeps walkers on land; no
    // wall when negative.
    int shoreLayer = -1;
    float shoreDepth = 0.25f;  // world units below the sea's surface where the wall stands
    // Layer the dressing is put on, so walkers can be stopped by it; its own layer when negative.
    int dressingLayer = -1;
    // Rocky hills as (x, z, radius) in world units; nothing walkable is placed on them.
    std::vector<glm::vec3> hills;
    // Paths as a list of points (x, z), joined in order; each list entry pair of -1e9 breaks a path.
    std::vector<glm::vec2> pathPoints;
    // Objects set onto the ground when the island is built, and kept clear of dressing.
    std::vector<engine::Ref<engine::GameObject>> grounded;
    std::vector<std::shared_ptr<engine::Template>> treeDressing;
    std::vector<std::shared_ptr<engine::Template>> rockDressing;
    int treeCount = 60;
    int rockCount = 24;
    std::shared_ptr<engine::Material> groundMaterial;
    std::shared_ptr<engine::Material> waterMaterial;

    // World height of the ground at (x, z); the same field the mesh is built from.
    float HeightAt(float x, float z) const;
    bool OnPath(float x, float z) const { return PathDistance(x, z) < pathWidth * 0.5f; }
    // World units from the centre to the shore wall along the direction (x, z); the coast's distance
    // when there is no wall.
    float ShoreDistance(float x, float z) const;
    float LastBuildMilliseconds() const { return buildMilliseconds; }
    static IslandTerrain* Instance() { return instance.Get(); }
    static void Reset() { instance = nullptr; }

protected:
    void OnCreate() override;

private:
    float ShoreFactor(float x, float z) const;
    float HillFactor(float x, float z) const;
    float PathDistance(float x, float z) const;
    void BuildGround();
    void BuildSea();
    void BuildShore();
    void Scatter();

    float buildMilliseconds = 0.0f;
    static inline engine::Ref<IslandTerrain> instance;
};
