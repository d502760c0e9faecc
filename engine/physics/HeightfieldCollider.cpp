#include "engine/physics/HeightfieldCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/ConcaveSearch.h"
#include "engine/physics/ShapeMath.h"

namespace engine {

// The library reads the heights where they lie, so the shape keeps its own copy alive beside it.
struct HeightfieldCollider::Field {
    std::vector<float> heights;
    int columns = 0;
    int rows = 0;
    float lowest = 0.0f;
    float highest = 0.0f;
};

namespace {

// A scale this close to 0 on any axis flattens the grid beyond what its triangles can be tested at.
constexpr float kFlatScale = 1e-6f;
// Cells along each side of a block the library keeps the lowest and highest height of, so a ray
// steps over whole blocks that lie under it.
constexpr int kRayBlockCells = 16;

}  // namespace

HeightfieldCollider::HeightfieldCollider() = default;
HeightfieldCollider::~HeightfieldCollider() = default;

int HeightfieldCollider::Rows() const {
    return columns > 0 ? static_cast<int>(heights.size() / static_cast<std::size_t>(columns.Get())) : 0;
}

bool HeightfieldCollider::Usable() const {
    if (columns < 2 || Rows() < 2 || heights.size() != static_cast<std::size_t>(columns * Rows()))
        return false;
    if (!(cellSize.x > 0.0f && cellSize.y > 0.0f && std::isfinite(cellSize.x) && std::isfinite(cellSize.y)))
        return false;
    return std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
}

glm::vec2 HeightfieldCollider::HeightRange() const {
    if (field) return {field->lowest, field->highest};
    if (heights.empty()) return glm::vec2(0.0f);
    const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
    return {*lowest, *highest};
}

float HeightfieldCollider::HeightAt(float x, float z) const {
    if (!Usable()) return 0.0f;
    const int rows = Rows();
    const int cols = columns;
    // In cells from the grid's first corner, held inside the grid.
    const float u =
        std::clamp(x / cellSize.x + static_cast<float>(cols - 1) * 0.5f, 0.0f, static_cast<float>(cols - 1));
    const float v =
        std::clamp(z / cellSize.y + static_cast<float>(rows - 1) * 0.5f, 0.0f, static_cast<float>(rows - 1));
    const int i = std::min(static_cast<int>(u), cols - 2);
    const int j = std::min(static_cast<int>(v), rows - 2);
    const float s = u - static_cast<float>(i);
    const float t = v - static_cast<float>(j);
    auto at = [&](int column, int row) {
        return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                       static_cast<std::size_t>(column)];
    };
    const float h00 = at(i, j), h10 = at(i + 1, j), h01 = at(i, j + 1), h11 = at(i + 1, j + 1);
    // The cell's diagonal runs from its (1, 0) corner to its (0, 1) corner.
    if (s + t <= 1.0f) return h00 + s * (h10 - h00) + t * (h01 - h00);
    return h11 + (1.0f - s) * (h01 - h11) + (1.0f - t) * (h10 - h11);
}

Collider::ShapeKey HeightfieldCollider::CurrentKey() const {
    ShapeKey key;
    key.values = {cellSize.x, cellSize.y, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    key.source = heights.data();
    key.sourceCounts = {static_cast<std::size_t>(heights.Revision()),
                        static_cast<std::size_t>(std::max(0, columns.Get()))};
    return key;
}

detail::BuiltShape HeightfieldCollider::BuildShape(const glm::vec3& scale, bool sourceChanged) const {
    if (sourceChanged) field.reset();
    if (!Usable()) {
        if (!heights.empty() && !refusalLogged) {
            Log::Error(
                "The heightfield collider of {} has {} heights, {} columns and cells of {} x {}: no "
                "shape",
                Name(), heights.size(), columns.Get(), cellSize.x, cellSize.y);
            refusalLogged = true;
        }
        return {};
    }
    if (Native().attached && !isTrigger) {
        if (!refusalLogged) {
            Log::Error("The heightfield collider of {} is on a moving body, and ground cannot move: no shape",
                       Name());
            refusalLogged = true;
        }
        return {};
    }
    const glm::vec3 size = glm::abs(scale);
    if (!(glm::min(size.x, glm::min(size.y, size.z)) > kFlatScale)) return {};
    if (!field) {
        auto built = std::make_shared<Field>();
        built->heights = heights;
        built->columns = columns;
        built->rows = Rows();
        const auto [lowest, highest] = std::minmax_element(built->heights.begin(), built->heights.end());
        built->lowest = *lowest;
        built->highest = *highest;
        field = std::move(built);
    }
    auto shape = std::make_unique<btHeightfieldTerrainShape>(
        field->columns, field->rows, field->heights.data(), btScalar(1), field->lowest, field->highest, 1,
        PHY_FLOAT, false);
    // Mirroring has no meaning for ground that faces up, so the scale counts by its size.
    shape->setLocalScaling(detail::ToBt(glm::vec3(cellSize.x, 1.0f, cellSize.y) * size));
    shape->buildAccelerator(kRayBlockCells);
    return {std::move(shape), field};
}

glm::vec3 HeightfieldCollider::LocalCenter() const {
    // The library centres the shape between its lowest and highest height.
    const glm::vec2 range = HeightRange();
    return {0.0f, (range.x + range.y) * 0.5f, 0.0f};
}

engine::Bounds HeightfieldCollider::ComputeBounds(const Placement& placement) const {
    if (!Usable()) return engine::Bounds(placement.position, glm::vec3(0.0f));
    const glm::vec2 range = HeightRange();
    const glm::vec3 centre = LocalCenter();
    // The shape's half measures about its centre, scaled by size as the shape is.
    const glm::vec3 half =
        glm::abs(placement.scale) * glm::vec3(static_cast<float>(columns - 1) * cellSize.x * 0.5f,
                                              (range.y - range.x) * 0.5f,
                                              static_cast<float>(Rows() - 1) * cellSize.y * 0.5f);
    const glm::vec3 middle = placement.scale * centre;
    engine::Bounds bounds(placement.ToWorld(middle - half), glm::vec3(0.0f));
    for (int corner = 1; corner < 8; ++corner) {
        const glm::vec3 at((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                           (corner & 4) ? half.z : -half.z);
        bounds.Encapsulate(placement.ToWorld(middle + at));
    }
    return bounds;
}

bool HeightfieldCollider::AcceptRayHit(const glm::vec3& direction, glm::vec3& normal) const {
    // The native test reports the triangle's own normal, from either side: ground is hit from above.
    if (glm::dot(normal, direction) >= 0.0f) return false;
    normal = glm::normalize(normal);
    return true;
}

glm::vec3 HeightfieldCollider::ClosestPoint(const glm::vec3& point) const {
    Sync();
    const detail::ColliderNative& state = Native();
    const Placement placement = CurrentPlacement();
    if (!state.built.shape) return placement.position;
    // Triangles come scaled about the shape's centre but not turned or moved.
    const glm::vec3 centre = placement.scale * LocalCenter();
    glm::vec3 nearest;
    if (!detail::NearestOnConcave(static_cast<const btConcaveShape&>(*state.built.shape),
                                  placement.ToLocal(point) - centre, nearest))
        return placement.position;
    return placement.ToWorld(nearest + centre);
}

}  // namespace engine
