#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "tests/support/EngineFixture.h"

namespace physics_test {

inline constexpr float kMiss = std::numeric_limits<float>::quiet_NaN();
// World units; the native convex ray test is exact to a few ten-thousandths.
inline constexpr float kTolerance = 1e-3f;

class PhysicsTest : public testing_support::EngineTest {
protected:
    // A new object at a local position (under the parent, when given) carrying a T.
    template <class T>
    static T* Place(const std::string& name, const glm::vec3& position, engine::Transform* parent = nullptr) {
        auto* object = engine::GameObject::Create(name, parent);
        object->GetTransform().SetLocalPosition(position);
        return object->AddComponent<T>();
    }

    // The distance to the nearest hit, or NaN when the ray hits nothing.
    static float HitDistance(const engine::Ray& ray,
                             engine::LayerMask mask = engine::LayerMask::Everything()) {
        engine::RaycastHit hit;
        return engine::Physics::Raycast(ray, hit, std::numeric_limits<float>::infinity(), mask) ? hit.distance
                                                                                                : kMiss;
    }

    // The names of the hit objects, nearest first.
    static std::vector<std::string> HitNames(const std::vector<engine::RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const auto& hit : hits) names.push_back(hit.GetGameObject()->Name());
        return names;
    }
};

// The engine's distance, with a miss read as NaN, against the expected one (NaN: a miss expected).
inline void ExpectDistance(float actual, float expected, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << ": expected a miss, hit at " << actual;
    } else {
        EXPECT_NEAR(actual, expected, kTolerance) << what;
    }
}

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what,
                       float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " (x)";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " (y)";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " (z)";
}

inline std::shared_ptr<engine::Mesh> MakeMesh(std::vector<glm::vec3> positions,
                                              std::vector<std::uint32_t> indices) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetPositions(std::move(positions));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

// A 2 x 2 square at depth z, facing -z (towards a ray travelling +z).
inline void AddSquareFacingBack(std::vector<glm::vec3>& positions, std::vector<std::uint32_t>& indices,
                                float z) {
    auto first = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), {{-1, -1, z}, {1, -1, z}, {1, 1, z}, {-1, 1, z}});
    indices.insert(indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
}

}  // namespace physics_test
