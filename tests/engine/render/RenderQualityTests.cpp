// The render quality setting (kept in the window's settings file, picked once from the first frames),
// what each level draws, static batching's bounded draw calls, and the shadow-free first frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/SettingsFile.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::QualityChoice;
using engine::QualityLevel;
using engine::RenderQuality;
namespace fs = std::filesystem;

// RenderQuality keeps its state in statics, so it is reset before and after each test to stop a
// level or choice leaking into the next one. No GL context is needed, because frame times are
// handed in as numbers.
class RenderQualitySettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderQuality::Reset();
        folder = fs::temp_directory_path() / ("render-quality-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        // An ofstream does not create missing folders, so without this the settings file below
        // would silently not be written.
        fs::create_directories(folder);
        file = folder / "window.json";
        // The window's placement is already there; the quality goes beside it.
        std::ofstream(file) << R"({"x": 30, "y": 40, "width": 400, "height": 700, "fullscreen": false})";
    }
    void TearDown() override {
        RenderQuality::Reset();
        fs::remove_all(folder);
    }

    // A new run: nothing in memory, the file read as the app reads it at start.
    static bool Restart(const fs::path& settings) {
        // The order matters: old state is dropped, the file is named, and then Load reads it.
        // Load's result decides whether frames may pick a level, so measuring is allowed just when
        // no usable quality was kept.
        RenderQuality::Reset();
        RenderQuality::UseFile(settings);
        const bool kept = RenderQuality::Load();
        RenderQuality::AllowAutomaticChoice(!kept);
        return kept;
    }

    // Feeds made-up frame times rather than waiting on a clock, so seconds of play pass at once
    // and the outcome does not depend on the machine.
    static void FramesOf(double seconds, int count) {
        for (int i = 0; i < count; ++i) RenderQuality::NoteFrame(seconds);
    }

    fs::path folder;
    fs::path file;
};

TEST_F(RenderQualitySettingTest, TheFirstFramesPickALevelOnceAndTheNextRunKeepsIt) {
    EXPECT_FALSE(Restart(file)) << "a first run has no quality kept";
    EXPECT_EQ(RenderQuality::Choice(), QualityChoice::None);
    FramesOf(1.0 / 12.0, 60);  // a software renderer's island: 12 frames a second
    EXPECT_EQ(RenderQuality::Level(), QualityLevel::Low);
    EXPECT_EQ(RenderQuality::Choice(), QualityChoice::Automatic);
    // This pace is faster than the 60 frames a second that earns High elsewhere in these tests, so
    // a second measurement would show up as a changed level.
    FramesOf(1.0 / 120.0, 200);
    EXPECT_EQ(RenderQuality::Level(), QualityLevel::Low) << "picked once, not again as frames speed up";

    // Read back from disk with no call to Save in the test, so the automatic pick must have
    // written itself, merging its key into the JSON already there.
    const nlohmann::json kept = engine::ReadSettingsFile(file);
    EXPECT_EQ(kept.value("quality", ""), "low");
    EXPECT_EQ(kept.value("width", 0), 400) << "the window's placement stays beside it";

    EXPECT_TRUE(Restart(file));
    FramesOf(1.0 / 120.0, 200);
    EXPECT_EQ(RenderQuality::Level(), QualityLevel::Low) << "a kept pick is not measured again";
    EXPECT_EQ(RenderQuality::Choice(), QualityChoice::Automatic);
}

TEST_F(RenderQualitySettingTest, ThePlayersPickOutlivesARestartAndAForcedRunIsNotKept) {
    Restart(file);
    // Set has to store the level by itself, as the restart that follows wipes what is in memory.
    RenderQuality::Set(QualityLevel::Medium);
    EXPECT_TRUE(Restart(file));
    EXPECT_EQ(RenderQuality::Level(), QualityLevel::Medium);
    EXPECT_EQ(RenderQuality::Choice(), QualityChoice::Player);

    // A forced level holds in memory, but Save refuses it and returns false, so the file still
    // says medium at the next restart.
    RenderQuality::Force(QualityLevel::Low);
    EXPECT_FALSE(RenderQuality::Save());
    EXPECT_TRUE(Restart(file));
    EXPECT_EQ(RenderQuality::Level(), QualityLevel::Medium) << "--quality is for one run";
}

TEST_F(RenderQualitySettingTest, FrameTimesPickTheLevelTheyPointTo) {
    struct Case {
        double frameSeconds;
        QualityLevel expected;
    };
    for (const Case& c : {Case{1.0 / 60.0, QualityLevel::High}, Case{1.0 / 40.0, QualityLevel::Medium},
                          Case{1.0 / 14.0, QualityLevel::Low}}) {
        // A separate file for each case, such as case-0.025000.json, which does not exist yet.
        // Load therefore finds nothing and the automatic choice is open again; one shared file
        // would carry the first case's pick into the others.
        Restart(folder / ("case-" + std::to_string(c.frameSeconds) + ".json"));
        // A stall now and then (a window dragged) does not count towards the pace.
        for (int i = 0; i < 60; ++i) RenderQuality::NoteFrame(i % 10 == 9 ? 2.0 : c.frameSeconds);
        // Six of the 60 frames are 2 s stalls. Averaged in at 60 frames a second they would give
        // (54/60 + 12)/60 = 0.215 s a frame, slower than the Low case, so High is reached just
        // when they are left out.
        EXPECT_EQ(RenderQuality::Level(), c.expected) << c.frameSeconds << " s a frame";
    }
}

TEST_F(RenderQualitySettingTest, AnUnreadableLevelInTheFileIsChosenAgain) {
    // Opening the stream truncates the file, so this replaces the one from SetUp. A level name
    // that Load does not accept counts as none kept, and the new pick then overwrites it.
    std::ofstream(file) << R"({"width": 400, "height": 700, "quality": "ultra"})";
    EXPECT_FALSE(Restart(file));
    FramesOf(1.0 / 60.0, 60);
    EXPECT_EQ(RenderQuality::Choice(), QualityChoice::Automatic);
    EXPECT_EQ(engine::ReadSettingsFile(file).value("quality", ""), "high");
}

class QualityRenderTest : public testing_support::RenderTest {
protected:
    // A sunlit ground seen from above, with a box standing on it.
    void SunlitGround() {
        AddCamera({0, 8, -6}, {0, 0, 0});
        auto* sun = engine::GameObject::Create("Sun");
        sun->GetTransform().SetEulerAngles({50, -30, 0});
        auto* light = sun->AddComponent<engine::Light>();
        light->shadows = engine::LightShadows::Soft;
        ground = AddShape(engine::PrimitiveType::Plane, {0, 0, 0},
                          engine::Material::Create({0.4f, 0.8f, 0.3f, 1}));
        ground->GetTransform().SetLocalScale({3, 1, 3});
        // With the ground left out, the box is the one shadow caster, which is why the tests
        // expect shadowCasters to be exactly 1.
        ground->castShadows = false;
        box =
            AddShape(engine::PrimitiveType::Box, {0, 0.5f, 0}, engine::Material::Create(engine::Color::Gray));
    }

    // Both are set by SunlitGround and belong to the current scene; after FreshScene it must run
    // again before they are used.
    engine::MeshRenderer* ground = nullptr;
    engine::MeshRenderer* box = nullptr;
};

TEST_F(QualityRenderTest, TheFirstFrameGoesWithoutTheShadowMapAndTheNextHasIt) {
    SunlitGround();
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().shadowCasters, 0) << "no shadow pass in the first frame";
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().shadowCasters, 1);
}

TEST_F(QualityRenderTest, LowQualityDrawsBlobShadowsInsteadOfTheShadowMap) {
    SunlitGround();
    box->GetGameObject().AddComponent<engine::BlobShadow>()->radius = 1.0f;
    // This frame is thrown away: the first one has no shadow map, and the high picture needs it.
    Frame();
    auto high = Frame();
    const int highCalls = renderer->LastFrameStats().drawCalls;
    EXPECT_EQ(renderer->LastFrameStats().shadowCasters, 1);

    RenderQuality::Force(QualityLevel::Low);
    auto low = Frame();
    EXPECT_EQ(renderer->LastFrameStats().shadowCasters, 0);
    // The blob component is there at both levels, but its mark is drawn at Low alone. Dropping the
    // shadow pass must not lower drawCalls, or the sum would not be one more.
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, highCalls + 1) << "one soft mark under the box";
    // Next to the box, where the mark lies but the sun's shadow (cast away from it) does not.
    ASSERT_TRUE(high && low);
    int darker = 0;
    // Green is compared because it is the ground's strongest channel, where darkening shows most.
    // The margin of 25 ignores slight shading changes: 120 against 150 counts, 130 against 150
    // does not. Ground that gets brighter as the sun's shadow goes is not counted.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (low->GetPixel(x, y).g + 25 < high->GetPixel(x, y).g) ++darker;
    EXPECT_GT(darker, 20) << "the mark darkens the ground round the box";
}

TEST_F(QualityRenderTest, ParticlesThinOutWithTheQualitysScale) {
    AddCamera({0, 2, -6}, {0, 1, 0});
    auto* object = engine::GameObject::Create("Sparks");
    // Kept inactive until the burst and the quality are set, since the burst is due at time zero
    // and would otherwise risk going off with the wrong settings.
    object->SetActive(false);
    auto* system = object->AddComponent<engine::ParticleSystem>();
    // With no steady rate, the single burst of 100 is the one source of particles. The 5 s
    // lifetime is meant to outlast the few frames run, and the cap of 500 is too high to be what
    // limits the count.
    system->rateOverTime = 0;
    system->looping = false;
    system->startLifetime = engine::FloatRange{5.0f};
    system->bursts = {{0.0f, 100}};
    system->maxParticles = 500;
    RenderQuality::Force(QualityLevel::Low);
    object->SetActive(true);
    Frames(3);
    EXPECT_EQ(system->ParticleCount(),
              static_cast<int>(std::lround(100 * RenderQuality::ProfileOf(QualityLevel::Low).particleScale)));
}

// Scenery laid out on a grid within one 16 m ground cell, three materials in turn.
void Dressing(int count, const std::shared_ptr<engine::Material> (&materials)[3], bool batched) {
    for (int i = 0; i < count; ++i) {
        auto* object = engine::GameObject::Create("Dress");
        // Forty pieces to a row, 0.25 apart: piece 45 is column 5, row 1, at x 1.75 and z 0.75.
        // The largest count used, 1200, ends at x 10.25 and z 7.75, still inside one cell. A
        // layout that crossed into another cell could split the batches and raise the draw calls.
        const auto column = static_cast<float>(i % 40),
                   row = static_cast<float>(i / 40);  // NOLINT(bugprone-integer-division): whole rows
        object->GetTransform().SetPosition({column * 0.25f + 0.5f, 0.2f, row * 0.25f + 0.5f});
        object->GetTransform().SetLocalScale(glm::vec3(0.2f));
        auto* piece = object->AddComponent<engine::MeshRenderer>();
        // Meshes alternate by twos and materials by threes, so each material is used with both
        // shapes and its batch has to join different meshes.
        piece->mesh = engine::MeshFactory::Primitive(i % 2 ? engine::PrimitiveType::Box
                                                           : engine::PrimitiveType::Sphere);
        piece->material = materials[i % 3];
        piece->staticBatch = batched;
    }
}

TEST_F(QualityRenderTest, StaticSceneryDrawsInAsManyCallsAsItHasMaterialsAtAnyCount) {
    for (int count : {12, 120, 1200}) {
        // A new scene for each count, so that members of the previous round are not in MemberCount
        // or the draw calls.
        FreshScene();
        AddCamera({5, 9, -5}, {5, 0, 4});
        const std::shared_ptr<engine::Material> materials[3] = {
            engine::Material::Create(engine::Color::Red), engine::Material::Create(engine::Color::Green),
            engine::Material::Create(engine::Color::White)};
        Dressing(count, materials, true);
        Frame();
        EXPECT_EQ(engine::StaticBatches::MemberCount(), count);
        // There is no ground or other mesh in this scene, so the three calls are the scenery's
        // alone, one for each material.
        EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3) << count << " pieces";
    }
}

TEST_F(QualityRenderTest, BatchedSceneryLooksAsItDoesDrawnPieceByPiece) {
    std::shared_ptr<engine::Texture> pictures[2];
    for (bool batched : {false, true}) {
        FreshScene();
        SunlitGround();
        const std::shared_ptr<engine::Material> materials[3] = {
            engine::Material::Create(engine::Color::Red), engine::Material::Create(engine::Color::Green),
            engine::Material::Create(engine::Color::White)};
        Dressing(160, materials, batched);
        // One mirrored piece: baked, its triangles must still face the camera.
        auto* mirrored = engine::GameObject::Create("Mirrored");
        mirrored->GetTransform().SetPosition({2, 0.5f, 2});
        // A negative scale on one axis reverses the triangles' winding. Baking the transform into
        // the vertices has to turn it back, or face culling would remove the near sides and the
        // pictures would differ.
        mirrored->GetTransform().SetLocalScale({-0.6f, 0.6f, 0.6f});
        auto* piece = mirrored->AddComponent<engine::MeshRenderer>();
        piece->mesh = engine::MeshFactory::Primitive(engine::PrimitiveType::Box);
        piece->material = materials[0];
        piece->staticBatch = batched;
        Frame();
        // The second frame is the one kept, as it has the shadow map that the first goes without.
        pictures[batched ? 1 : 0] = Frame();
        ASSERT_TRUE(pictures[batched ? 1 : 0]);
    }
    int differing = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            auto a = pictures[0]->GetPixel(x, y), b = pictures[1]->GetPixel(x, y);
            if (std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8) ++differing;
        }
    // Each channel may be off by 8 to allow for rounding in baked vertices, and 90 * 160 / 200 =
    // 72 pixels may differ by more, which leaves room for edges but not for a missing piece of any
    // size.
    EXPECT_LE(differing, Width * Height / 200) << "batched and unbatched pictures match";
}

TEST_F(QualityRenderTest, ADisabledPieceLeavesItsBatch) {
    AddCamera({5, 9, -5}, {5, 0, 4});
    const std::shared_ptr<engine::Material> materials[3] = {engine::Material::Create(engine::Color::Red),
                                                            engine::Material::Create(engine::Color::Green),
                                                            engine::Material::Create(engine::Color::White)};
    // Nine pieces give each of the three materials three, so whichever one Find returns, its batch
    // keeps two. That is why the draw calls stay at 3 while the triangles and the member count
    // drop.
    Dressing(9, materials, true);
    Frame();
    const auto triangles = renderer->LastFrameStats().issued.triangles;
    engine::GameObject::Find("Dress")->SetActive(false);
    Frame();
    EXPECT_EQ(engine::StaticBatches::MemberCount(), 8);
    EXPECT_LT(renderer->LastFrameStats().issued.triangles, triangles);
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3);
}

}  // namespace
