/*
 * Builds an island at start around one height function: HeightAt blends a noisy coast, hills and
 * small bumps, and the ground mesh, its collider, the shore wall, the grounded objects and the
 * scattered dressing are all placed by it. OnCreate runs the build once, in order: ground, sea,
 * shore wall, grounded objects, then trees and rocks kept clear of those objects and of the paths.
 * The shape follows from settings such as seed, radius, hills and pathPoints, so they must be set
 * before OnCreate; later changes do not rebuild anything.
 */
#include "game/presentation/IslandTerrain.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace {
constexpr float kBreak = -1e9f;              // path point that ends one path and starts the next
constexpr int kShoreSegments = 128;          // straight pieces of the shore wall round the island
constexpr float kShoreWallHeight = 4.0f;     // world units, well over the character
constexpr float kShoreWallThickness = 0.8f;  // world units

// Eases from 0 at edge0 to 1 at edge1 with a flat slope at both ends. Between 2 and 6, x = 3 gives
// t = 0.25 and a result of about 0.16. The edges must differ, as their gap is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The result is opaque whatever alpha the inputs have.
engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}
}  // namespace

// 1 well inside the island, 0 at and beyond the waterline; the coast wobbles with noise.
float IslandTerrain::ShoreFactor(float x, float z) const {
    // Noise is sampled on a circle by angle rather than along the angle itself, so the coast meets
    // itself without a step where atan2 jumps from pi to -pi.
    const float angle = std::atan2(z, x);
    const float wobble = 2.2f * engine::PerlinNoise(std::cos(angle) * 1.7f + seed, std::sin(angle) * 1.7f) +
                         1.0f * engine::PerlinNoise(std::cos(angle) * 4.0f, std::sin(angle) * 4.0f + seed);
    const float coast = radius + wobble;
    const float d = std::sqrt(x * x + z * z);
    // With the coast at 30, the factor is 1 up to 26, 0.5 at 28.25 and 0 from 30.5 outward.
    return 1.0f - Smooth(coast - 4.0f, coast + 0.5f, d);
}

// Each hill holds its centre in x and y (y being world z) and its radius in z. A radius of 10
// gives 1 out to 3.5 and falls to 0 at 10. Overlapping hills take the larger factor instead of
// adding up, so the result stays within 0..1.
float IslandTerrain::HillFactor(float x, float z) const {
    float most = 0.0f;
    for (const auto& hill : hills) {
        const float d = glm::length(glm::vec2(x - hill.x, z - hill.y));
        most = std::max(most, 1.0f - Smooth(hill.z * 0.35f, hill.z, d));
    }
    return most;
}

// Returns 1e9 when there is no segment to measure, which callers read as far from any path. A
// single point makes no segment.
float IslandTerrain::PathDistance(float x, float z) const {
    float best = 1e9f;
    const glm::vec2 p(x, z);
    for (std::size_t i = 0; i + 1 < pathPoints.size(); ++i) {
        const glm::vec2 a = pathPoints[i], b = pathPoints[i + 1];
        // Skips both pairs that touch a break, so the paths on either side of it are not joined.
        if (a.x <= kBreak || b.x <= kBreak) continue;
        const glm::vec2 ab = b - a;
        // The clamp keeps the nearest point on the segment, and the lower bound on the divisor
        // lets two equal points act as one.
        const float along = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + ab * along)));
    }
    return best;
}

float IslandTerrain::HeightAt(float x, float z) const {
    const float shore = ShoreFactor(x, z);
    const float bumps = 0.08f * engine::PerlinNoise(x * 0.35f + seed, z * 0.35f - seed);
    const float hill = HillFactor(x, z);
    const float rocky = hill * hillHeight * (0.8f + 0.4f * engine::PerlinNoise(x * 0.6f, z * 0.6f + seed));
    const float land = grassHeight + bumps + rocky;
    // Runs from the sea floor at shore 0 to full land height at shore 1. With seaDepth 2, land at
    // 1 and shore 0.5 the ground lies at -0.5, so the coast dips under water before the factor
    // reaches 0.
    return -seaDepth + (land + seaDepth) * shore;
}

void IslandTerrain::OnCreate() {
    instance = this;
    const auto started = std::chrono::steady_clock::now();
    BuildGround();
    BuildSea();
    BuildShore();
    // Only y changes, so the x and z that Scatter keeps clear stay where they were placed.
    // HeightAt leaves out the wear that BuildGround cuts into paths, up to 0.05.
    for (auto& ref : grounded) {
        if (auto* object = ref.Get()) {
            auto& transform = object->GetTransform();
            glm::vec3 at = transform.Position();
            at.y = HeightAt(at.x, at.z);
            transform.SetPosition(at);
        }
    }
    Scatter();
    buildMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
    engine::Log::Info("Island built in {:.1f} ms", buildMilliseconds);
}

void IslandTerrain::BuildGround() {
    // Counts cells, so each side has n + 1 corners: resolution 100 over a size of 50 gives steps
    // of 0.5 and 101 * 101 = 10201 corners.
    const int n = std::max(2, resolution);
    const float step = size / static_cast<float>(n);
    const float origin = -size * 0.5f;
    std::vector<glm::vec3> positions;
    std::vector<engine::Color> colors;
    std::vector<float> heights;
    positions.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
    heights.reserve(positions.capacity());
    colors.reserve(positions.capacity());
    const engine::Color sand{0.93f, 0.84f, 0.60f, 1}, wetSand{0.72f, 0.62f, 0.42f, 1};
    const engine::Color grass{0.42f, 0.64f, 0.29f, 1}, darkGrass{0.24f, 0.45f, 0.20f, 1};
    const engine::Color path{0.80f, 0.66f, 0.45f, 1}, rock{0.55f, 0.54f, 0.52f, 1},
        darkRock{0.42f, 0.41f, 0.40f, 1};
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float x = origin + static_cast<float>(i) * step;
            const float z = origin + static_cast<float>(j) * step;
            float y = HeightAt(x, z);
            const float pathDistance = PathDistance(x, z);
            // For a pathWidth of 2 the path is full within 0.6 of its centre line and gone at 1.5.
            const float onPath = 1.0f - Smooth(pathWidth * 0.3f, pathWidth * 0.75f, pathDistance);
            if (onPath > 0.0f && y > 0.0f) y -= 0.05f * onPath;  // worn a little into the grass
            positions.emplace_back(x, y, z);
            heights.push_back(y);
            // Broad meadows of lighter and darker grass, with a finer mottle over them.
            const float shade = std::clamp(0.5f + 0.45f * engine::PerlinNoise(x * 0.11f - seed, z * 0.11f) +
                                               0.2f * engine::PerlinNoise(x * 0.5f, z * 0.5f + seed),
                                           0.0f, 1.0f);
            // Layers go on from the bottom up and later ones cover earlier ones: grass, path,
            // rock, then sand and wet sand by height. Low ground therefore turns to sand even on a
            // path or hill. With grassHeight 0.5, sand covers everything at 0.35 and below and has
            // faded out by 0.48.
            engine::Color c = Mix(darkGrass, grass, shade);
            c = Mix(c, path, onPath * Smooth(0.05f, 0.2f, y));
            c = Mix(c, Mix(darkRock, rock, shade), Smooth(0.25f, 0.55f, HillFactor(x, z)));
            c = Mix(sand, c, Smooth(grassHeight - 0.15f, grassHeight - 0.02f, y));
            c = Mix(wetSand, c, Smooth(-0.35f, 0.0f, y));
            colors.push_back(c);
        }
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(n * n * 6));
    // Corners are numbered row by row, as the loops above pushed them: with n = 4, at(1, 2) is 2 *
    // 5 + 1 = 11.
    auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Counter-clockwise seen from above, so the faces look up.
            indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            indices.insert(indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Island Ground";
    mesh->SetPositions(std::move(positions));
    mesh->SetColors(std::move(colors));
    mesh->SetIndices(std::move(indices));
    mesh->RecalculateNormals();

    auto* ground = engine::GameObject::Create("Ground", &GetTransform());
    ground->SetLayer(floorLayer);
    auto* renderer = ground->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = groundMaterial ? groundMaterial : engine::Material::Create(engine::Color::White);
    // The collider reads the mesh's own heights in the same grid, cut into the same triangles, and
    // needs no search tree built over them at every start.
    auto* collider = ground->AddComponent<engine::HeightfieldCollider>();
    // Corners per row, not cells. Heights were pushed in the same order as the positions and
    // include the path wear, so the physical ground matches the drawn one.
    collider->columns = n + 1;
    collider->cellSize = glm::vec2(step);
    collider->heights = std::move(heights);
}

void IslandTerrain::BuildSea() {
    auto* sea = engine::GameObject::Create("Sea", &GetTransform());
    sea->GetTransform().SetLocalPosition({0.0f, -0.02f, 0.0f});
    auto* renderer = sea->AddComponent<engine::MeshRenderer>();
    // The plane gets 2.5 times the ground's size, so water continues past the ground's edges.
    renderer->mesh = engine::MeshFactory::CreatePlane(glm::vec2(size * 2.5f), 4);
    renderer->material =
        waterMaterial ? waterMaterial : engine::Material::Create(engine::Color{0.16f, 0.50f, 0.72f, 0.8f});
}

// Only the direction of (x, z) matters, not its length. The centre has no direction, so it gets
// the plain radius.
float IslandTerrain::ShoreDistance(float x, float z) const {
    const float length = std::sqrt(x * x + z * z);
    if (length < 1e-6f) return radius;
    const glm::vec2 direction(x / length, z / length);
    // Out from well inside the land until the ground is the wall's depth under the sea.
    constexpr float kStep = 0.1f;  // world units
    float distance = radius * 0.5f;
    // Marches in steps of 0.1, so the result may lie up to one step beyond the exact depth. The
    // size limit ends the search at half the ground's width when the sea floor never gets that
    // deep, as when shoreDepth is greater than seaDepth.
    while (distance < size * 0.5f && HeightAt(direction.x * distance, direction.y * distance) > -shoreDepth)
        distance += kStep;
    return distance;
}

void IslandTerrain::BuildShore() {
    // A negative layer means no shore wall at all.
    if (shoreLayer < 0) return;
    auto* shore = engine::GameObject::Create("Shore", &GetTransform());
    std::vector<glm::vec2> ring;
    ring.reserve(kShoreSegments);
    for (int i = 0; i < kShoreSegments; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(kShoreSegments);
        const glm::vec2 direction(std::cos(angle), std::sin(angle));
        // The wall's inner face stands at the depth; its middle half a thickness further out.
        ring.push_back(direction * (ShoreDistance(direction.x, direction.y) + kShoreWallThickness * 0.5f));
    }
    for (int i = 0; i < kShoreSegments; ++i) {
        const glm::vec2 a = ring[static_cast<std::size_t>(i)];
        // The modulo closes the ring: the last piece runs from corner 127 back to corner 0.
        const glm::vec2 b = ring[static_cast<std::size_t>((i + 1) % kShoreSegments)];
        const glm::vec2 middle = (a + b) * 0.5f;
        const glm::vec2 along = b - a;
        auto* piece = engine::GameObject::Create("ShoreWall", &shore->GetTransform());
        piece->SetLayer(shoreLayer);
        piece->GetTransform().SetPosition({middle.x, 0.0f, middle.y});
        // Turns the box's z axis, which carries its length, onto the line between the corners; a
        // piece running along +x gets a yaw of 90 degrees.
        piece->GetTransform().SetEulerAngles({0.0f, glm::degrees(std::atan2(along.x, along.y)), 0.0f});
        auto* wall = piece->AddComponent<engine::BoxCollider>();
        // A little longer than the gap between corners, so neighbouring pieces overlap and leave no slit.
        wall->size = glm::vec3(kShoreWallThickness, kShoreWallHeight, glm::length(along) + 0.4f);
    }
}

void IslandTerrain::Scatter() {
    // A generator of its own, seeded from seed, gives the same dressing at every start with the
    // same settings and does not disturb the global random sequence.
    engine::Random random(static_cast<std::uint64_t>(seed) * 7919u + 13u);
    std::vector<glm::vec2> taken;
    for (auto& ref : grounded)
        if (auto* object = ref.Get()) {
            const glm::vec3 p = object->GetTransform().Position();
            taken.emplace_back(p.x, p.z);
        }
    // Sees the list by reference, so every object placed below also blocks the spots around it for
    // later ones.
    auto free = [&](float x, float z, float clearance) {
        for (const auto& t : taken)
            if (glm::length(t - glm::vec2(x, z)) < clearance) return false;
        return PathDistance(x, z) > pathWidth;
    };
    auto place = [&](const std::vector<std::shared_ptr<engine::Template>>& looks, int count, bool onHills,
                     const char* parentName) {
        if (looks.empty()) return;
        auto* parent = engine::GameObject::Create(parentName, &GetTransform());
        int placed = 0;
        // Tries are capped at 30 per object wanted, so a crowded island ends up with fewer objects
        // instead of looping forever: a count of 40 stops after 1200 tries.
        for (int attempt = 0; attempt < count * 30 && placed < count; ++attempt) {
            const float x = random.Range(-radius, radius), z = random.Range(-radius, radius);
            const float shore = ShoreFactor(x, z);
            const float hill = HillFactor(x, z);
            // Rocks go on hills or in a band along the coast, the rest on flat ground well inland.
            // Points are drawn from a square, and this test also throws out those in the sea.
            const bool wanted =
                onHills ? (hill > 0.15f || (shore > 0.1f && shore < 0.6f)) : (shore > 0.75f && hill < 0.05f);
            if (!wanted || !free(x, z, onHills ? 2.2f : 3.4f)) continue;
            const auto& look =
                looks[static_cast<std::size_t>(random.Range(0, static_cast<int>(looks.size())))];
            // An empty slot or a failed instantiation uses up a try but does not count as placed.
            if (!look) continue;
            auto* object = engine::Instantiate(*look, &parent->GetTransform());
            if (!object) continue;
            object->GetTransform().SetPosition({x, HeightAt(x, z) - 0.05f, z});
            object->GetTransform().SetEulerAngles({0.0f, random.Range(0.0f, 360.0f), 0.0f});
            const float scale = random.Range(0.8f, 1.3f);
            object->GetTransform().SetLocalScale(glm::vec3(scale));
            // A negative dressingLayer leaves the object on the layer it was created with.
            if (dressingLayer >= 0) object->SetLayer(dressingLayer);
            taken.emplace_back(x, z);
            ++placed;
        }
    };
    // Trees go first and rocks share their generator and taken list, so changing the tree settings
    // can move the rocks too.
    place(treeDressing, treeCount, false, "Trees");
    place(rockDressing, rockCount, true, "Rocks");
}
