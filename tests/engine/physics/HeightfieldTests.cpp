// Ground as a grid of heights: the same surface a mesh of the same grid has, to rays, nearest points
// and resting bodies, with no shape when the grid is not whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr int kMeshLayer = 3;
constexpr int kFieldLayer = 4;
constexpr int kColumns = 9;
constexpr int kRows = 7;
constexpr glm::vec2 kCell{1.5f, 0.75f};  // world units between samples along x and z

// Bumps and a slope, so neighbouring triangles differ and the split of each cell shows.
float GroundAt(int column, int row) {
    return 0.4f * std::sin(1.3f * static_cast<float>(column)) * std::cos(0.9f * static_cast<float>(row)) +
           0.1f * static_cast<float>(column) + 2.0f;
}

std::vector<float> Heights() {
    std::vector<float> heights;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) heights.push_back(GroundAt(column, row));
    return heights;
}

// The grid as a mesh laid out as the field documents it: centred on the origin, each cell split
// from its (column + 1, row) corner to its (column, row + 1) corner, facing up.
std::shared_ptr<Mesh> GridMesh() {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            positions.emplace_back((static_cast<float>(column) - (kColumns - 1) * 0.5f) * kCell.x,
                                   GroundAt(column, row),
                                   (static_cast<float>(row) - (kRows - 1) * 0.5f) * kCell.y);
    auto at = [](int column, int row) { return static_cast<std::uint32_t>(row * kColumns + column); };
    for (int row = 0; row + 1 < kRows; ++row)
        for (int column = 0; column + 1 < kColumns; ++column)
            indices.insert(indices.end(),
                           {at(column, row), at(column, row + 1), at(column + 1, row), at(column + 1, row),
                            at(column, row + 1), at(column + 1, row + 1)});
    return MakeMesh(std::move(positions), std::move(indices));
}

HeightfieldCollider* Field(GameObject& object) {
    auto* field = object.AddComponent<HeightfieldCollider>();
    field->columns = kColumns;
    field->cellSize = kCell;
    field->heights = Heights();
    return field;
}

struct Placing {
    const char* what;
    glm::vec3 position;
    float yaw;  // degrees
    glm::vec3 scale;
};

const Placing kPlacings[] = {
    {"at the origin", {0, 0, 0}, 0.0f, {1, 1, 1}},
    {"moved, turned and stretched", {3, -1, 2}, 30.0f, {2.0f, 0.5f, 1.5f}},
};

class HeightfieldTest : public PhysicsTest {
protected:
    // The same grid twice under one placement: as a mesh on one layer, as a field on another.
    void Build(const Placing& placing) {
        for (int layer : {kMeshLayer, kFieldLayer}) {
            auto* object = GameObject::Create(layer == kMeshLayer ? "Mesh ground" : "Field ground");
            object->SetLayer(layer);
            object->GetTransform().SetPosition(placing.position);
            object->GetTransform().SetEulerAngles({0.0f, placing.yaw, 0.0f});
            object->GetTransform().SetLocalScale(placing.scale);
            if (layer == kMeshLayer) {
                mesh = object->AddComponent<MeshCollider>();
                mesh->mesh = GridMesh();
            } else {
                field = Field(*object);
            }
        }
    }
    // A world point over the grid's local (x, z).
    glm::vec3 Over(float x, float z, float height) const {
        return field->GetTransform().LocalToWorldMatrix() * glm::vec4(x, height, z, 1.0f);
    }

    MeshCollider* mesh = nullptr;
    HeightfieldCollider* field = nullptr;
};

// Local (x, z) of the grid: corners of cells, both triangles of a cell, its diagonal, the edge between
// two cells, the grid's own border.
struct Spot {
    const char* what;
    float x;
    float z;
};
const Spot kSpots[] = {
    {"a sample", 1.5f, 0.75f},
    {"a cell's first triangle", -2.6f, -0.9f},
    {"the same cell's second triangle", -1.7f, -0.5f},
    {"on a cell's diagonal", -2.25f, -0.75f + 0.375f},
    {"on the edge between two cells", 0.0f, 0.3f},
    {"on the grid's near border", -5.99f, 1.1f},
    {"on the grid's far corner", 5.99f, 2.24f},
};

}  // namespace

TEST_F(HeightfieldTest, RaysMeetItWhereTheyMeetAMeshOfTheSameGrid) {
    for (const Placing& placing : kPlacings) {
        Build(placing);
        for (const Spot& spot : kSpots) {
            SCOPED_TRACE(std::string(placing.what) + ", " + spot.what);
            const glm::vec3 above = Over(spot.x, spot.z, 10.0f);
            const Ray down(above, glm::vec3(0, -1, 0));
            RaycastHit onMesh;
            RaycastHit onField;
            ASSERT_TRUE(Physics::Raycast(down, onMesh, 100.0f, LayerMask::Of(kMeshLayer)));
            ASSERT_TRUE(Physics::Raycast(down, onField, 100.0f, LayerMask::Of(kFieldLayer)));
            ExpectNear(onField.point, onMesh.point, "point");
            ExpectNear(onField.normal, onMesh.normal, "normal");
            EXPECT_NEAR(onField.distance, onMesh.distance, kTolerance);
            // The field's own reading of its height is the same surface.
            const glm::vec3 local =
                glm::inverse(field->GetTransform().LocalToWorldMatrix()) * glm::vec4(onMesh.point, 1);
            EXPECT_NEAR(field->HeightAt(local.x, local.z), local.y, kTolerance);
            // Ground is solid from above only, as a mesh facing up is.
            const Ray up(Over(spot.x, spot.z, -10.0f), glm::vec3(0, 1, 0));
            EXPECT_FALSE(Physics::Raycast(up, 100.0f, LayerMask::Of(kFieldLayer)));
        }
        // Beside the grid there is no ground.
        EXPECT_FALSE(Physics::Raycast(Ray(Over(6.2f, 0.0f, 10.0f), glm::vec3(0, -1, 0)), 100.0f,
                                      LayerMask::Of(kFieldLayer)));
        Destroy(&mesh->GetGameObject());
        Destroy(&field->GetGameObject());
        Frames(1);
    }
}

TEST_F(HeightfieldTest, ItsNearestPointsAndBoundsAreThoseOfAMeshOfTheSameGrid) {
    for (const Placing& placing : kPlacings) {
        Build(placing);
        SCOPED_TRACE(placing.what);
        ExpectNear(field->Bounds().Min(), mesh->Bounds().Min(), "bounds' lowest corner", 1e-3f);
        ExpectNear(field->Bounds().Max(), mesh->Bounds().Max(), "bounds' highest corner", 1e-3f);
        for (const glm::vec3& local : {glm::vec3(0.3f, 6.0f, 0.2f), glm::vec3(-4.0f, 1.0f, 1.5f),
                                       glm::vec3(9.0f, 2.5f, -4.0f), glm::vec3(1.0f, -3.0f, 0.0f)}) {
            const glm::vec3 world = Over(local.x, local.z, local.y);
            ExpectNear(field->ClosestPoint(world), mesh->ClosestPoint(world), "nearest point", 2e-3f);
        }
        Destroy(&mesh->GetGameObject());
        Destroy(&field->GetGameObject());
        Frames(1);
    }
}

// A crate keeps where it lands; a ball dropped on the slope of a bowl rolls to the bottom. Both end at
// rest on the ground, asleep.
TEST_F(HeightfieldTest, WhatIsDroppedOnItComesToRestOnIt) {
    auto* ground = GameObject::Create("Bowl");
    auto* bowl = ground->AddComponent<HeightfieldCollider>();
    constexpr int kSide = 21;
    constexpr int kMiddle = 10;  // the bowl's bottom, in samples from a side
    std::vector<float> heights;
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column) {
            const float x = static_cast<float>(column - kMiddle);
            const float z = static_cast<float>(row - kMiddle);
            heights.push_back(0.05f * (x * x + z * z));
        }
    bowl->columns = kSide;
    bowl->cellSize = glm::vec2(1.0f);
    bowl->heights = heights;
    struct Case {
        const char* what;
        bool ball;
        glm::vec3 dropped;
        glm::vec2 restsAt;  // x, z
    };
    for (const Case& c : {Case{"a crate on the flat bottom", false, {0.3f, 2.0f, -0.2f}, {0.3f, -0.2f}},
                          Case{"a ball on the slope", true, {2.6f, 3.0f, 1.7f}, {0.0f, 0.0f}}}) {
        SCOPED_TRACE(c.what);
        auto* item = GameObject::Create(c.what);
        item->GetTransform().SetPosition(c.dropped);
        float resting = 0.0f;  // world units from the ground up to the item's centre
        if (c.ball) {
            item->AddComponent<SphereCollider>()->radius = 0.25f;
            resting = 0.25f;
        } else {
            item->AddComponent<BoxCollider>()->size = glm::vec3(0.5f);
            resting = 0.25f;
        }
        auto* body = item->AddComponent<Rigidbody>();
        // Slowed as the island's items are, so the ball's swing across the bowl dies away.
        body->drag = 0.5f;
        body->angularDrag = 0.5f;
        Frames(900, 0.02);
        const glm::vec3 at = item->GetTransform().Position();
        EXPECT_NEAR(at.x, c.restsAt.x, 0.15f);
        EXPECT_NEAR(at.z, c.restsAt.y, 0.15f);
        EXPECT_NEAR(at.y - bowl->HeightAt(at.x, at.z), resting, 0.03f);
        EXPECT_TRUE(body->IsSleeping());
        Destroy(item);
        Frames(1);
    }
}

TEST_F(HeightfieldTest, AGridThatIsNotWholeOrMovesHasNoShape) {
    struct Case {
        const char* what;
        int columns;
        std::vector<float> heights;
        glm::vec2 cell;
        bool onBody;
    };
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> square = {0, 0, 0, 0};
    for (const Case& c :
         {Case{"no heights", 2, {}, {1, 1}, false}, Case{"one column", 1, {0, 0, 0}, {1, 1}, false},
          Case{"a row cut short", 2, {0, 0, 0}, {1, 1}, false},
          Case{"a height not a number", 2, {0, nan, 0, 0}, {1, 1}, false},
          Case{"cells of no size", 2, square, {0, 1}, false},
          Case{"on a moving body", 2, square, {1, 1}, true}}) {
        SCOPED_TRACE(c.what);
        auto* object = GameObject::Create(c.what);
        auto* field = object->AddComponent<HeightfieldCollider>();
        field->columns = c.columns;
        field->cellSize = c.cell;
        field->heights = c.heights;
        if (c.onBody) object->AddComponent<Rigidbody>()->useGravity = false;
        Frames(1);
        EXPECT_FALSE(Physics::Raycast(Ray({0.2f, 5, 0.2f}, {0, -1, 0}), 10.0f));
        // Said once, naming the object, however often the shape is looked at.
        Frames(3);
        const auto errors = log.Messages(LogLevel::Error);
        if (c.heights.empty()) {
            EXPECT_TRUE(errors.empty()) << "a collider with no heights yet is not a fault";
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors.front().find(c.what), std::string::npos) << errors.front();
        }
        log.Clear();
        Destroy(object);
        Frames(1);
    }
}

TEST_F(HeightfieldTest, NewHeightsMoveTheGroundAtOnce) {
    auto* object = GameObject::Create("Ground");
    auto* field = object->AddComponent<HeightfieldCollider>();
    field->columns = 2;
    field->heights = std::vector<float>{0, 0, 0, 0};
    const Ray down({0.2f, 5, 0.2f}, {0, -1, 0});
    ExpectDistance(HitDistance(down), 5.0f, "flat");
    field->heights = std::vector<float>{1, 1, 1, 1};
    ExpectDistance(HitDistance(down), 4.0f, "raised by assigning new heights");
    std::vector<float> edited = field->heights;
    edited[0] = 3.0f;
    field->heights = edited;
    // Corner (0, 0) at 3 and the rest at 1: at a fifth of the way from it along both sides, 1 + 0.6 * 2.
    ExpectDistance(HitDistance(Ray({-0.3f, 5, -0.3f}, {0, -1, 0})), 5.0f - 2.2f, "one corner lifted");
}

// A grid written in a scene file is the same ground as one built in code, and so is a copy of it.
TEST_F(HeightfieldTest, ItReadsItsGridFromDataAndACopyKeepsIt) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    TypeRegistry::Install(&registry);
    LogCapture log;
    auto source = Template::FromDocument(Json::parse(R"({"root": {"id": 1, "name": "Slope",
        "components": [{"type": "HeightfieldCollider", "id": 2, "heights": [0, 0, 2, 2], "columns": 2,
                        "cellSize": [4, 2]}]}})"),
                                         "heightfield test");
    ASSERT_NE(source, nullptr);
    GameObject* slope = Instantiate(*source);
    ASSERT_NE(slope, nullptr);
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();
    auto* field = slope->GetComponent<HeightfieldCollider>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Rows(), 2);
    EXPECT_EQ(field->cellSize, glm::vec2(4, 2));
    // Rising 2 over the 2 units from the first row to the second: 1.5 at half a unit past the middle.
    ExpectDistance(HitDistance(Ray({0.5f, 5, 0.5f}, {0, -1, 0})), 5.0f - 1.5f, "the original");
    GameObject* copy = Instantiate(*slope);
    copy->GetTransform().SetPosition({10, 0, 0});
    ExpectDistance(HitDistance(Ray({10.5f, 5, 0.5f}, {0, -1, 0})), 5.0f - 1.5f, "the copy");
    TypeRegistry::Install(nullptr);
}
