#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// The heights of a grid, row after row. Each set assigned is a new revision, so the shape is rebuilt
// even where new heights land in the old storage, at the old size.
class HeightSamples : public std::vector<float> {
public:
    HeightSamples() = default;
    HeightSamples(std::vector<float> values) : std::vector<float>(std::move(values)) {}
    HeightSamples(std::initializer_list<float> values) : std::vector<float>(values) {}
    HeightSamples(const HeightSamples& other) : std::vector<float>(other) {}
    HeightSamples(HeightSamples&& other) noexcept : std::vector<float>(std::move(other)) {}
    ~HeightSamples() = default;
    HeightSamples& operator=(const HeightSamples& other) {
        std::vector<float>::operator=(other);
        revision = NextRevision();
        return *this;
    }
    HeightSamples& operator=(HeightSamples&& other) noexcept {
        std::vector<float>::operator=(std::move(other));
        revision = NextRevision();
        return *this;
    }

    std::uint64_t Revision() const { return revision; }

private:
    // Counted across every grid, so no two sets of heights ever share one.
    static std::uint64_t NextRevision() {
        static std::uint64_t last = 0;
        return ++last;
    }
    std::uint64_t revision = NextRevision();
};

// Ground as a grid of heights: columns run along the object's x axis and rows along its z axis, the
// grid centred on the object's origin in x and z, each height in world units above the origin. Each
// cell is two triangles split along the diagonal from its (column + 1, row) corner to its (column,
// row + 1) corner, facing up, the way a mesh laid out the same would be. Unlike a mesh collider the
// shape needs no search tree built over its triangles, so it is ready at once at any size. Ground does
// not move: on a body's solid shape it has no shape. Heights edited in place need RefreshShape().
class HeightfieldCollider : public Collider {
public:
    HeightfieldCollider();
    ~HeightfieldCollider() override;

    // Row after row, each of `columns` heights.
    ColliderField<HeightSamples> heights;
    ColliderField<int> columns = 0;
    // World units between neighbouring samples along x and z, before scaling.
    ColliderField<glm::vec2> cellSize = glm::vec2(1.0f);

    int Rows() const;
    // The height of the ground under a point of the object's x-z plane, before scaling, on the
    // triangles the shape is made of; the nearest edge's when outside the grid.
    float HeightAt(float x, float z) const;

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

protected:
    ShapeKey CurrentKey() const override;
    detail::BuiltShape BuildShape(const glm::vec3& scale, bool sourceChanged) const override;
    glm::vec3 LocalCenter() const override;
    engine::Bounds ComputeBounds(const Placement& placement) const override;
    bool AcceptRayHit(const glm::vec3& direction, glm::vec3& normal) const override;

private:
    struct Field;
    // Whether the grid is whole: at least 2 by 2 samples, as many heights as they need, all finite.
    bool Usable() const;
    // The lowest and highest height, before scaling.
    glm::vec2 HeightRange() const;

    // The heights the shape reads, copied from the field when it changes; a scale change keeps them.
    mutable std::shared_ptr<Field> field;
    mutable bool refusalLogged = false;
};

}  // namespace engine
