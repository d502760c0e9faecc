#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Big enough to see shadows and text on; drawn offscreen like the other render tests.
class SceneLookTest : public testing_support::EngineTest {
protected:
    static constexpr int Width = 270;   // pixels
    static constexpr int Height = 480;  // pixels

    void SetUp() override {
        EngineTest::SetUp();
        HeadlessBackendOptions options;
        options.render = true;
        options.width = Width;
        options.height = Height;
        backend = std::make_unique<HeadlessBackend>(options);
        ASSERT_TRUE(backend->Init()) << "no offscreen OpenGL 3.3 context; see the logged SDL error";
        renderer = std::make_unique<Renderer>();
    }

    void TearDown() override {
        renderer.reset();
        EngineTest::TearDown();
        backend.reset();
    }

    std::shared_ptr<Texture> Frame() {
        RunFrame(*backend, *engine, renderer.get());
        return renderer->ReadFrame();
    }

    // Next to the test binary, so a look at the picture is one file away.
    bool Keep(const std::string& name) {
        std::filesystem::path folder =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
        return renderer->CaptureScreenshot(folder / name);
    }

    static MeshRenderer& Shape(PrimitiveType type, const glm::vec3& position, const Color& color,
                               const glm::vec3& scale = glm::vec3(1.0f)) {
        auto* object = GameObject::Create(std::string(PrimitiveName(type)));
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalScale(scale);
        auto* shape = object->AddComponent<MeshRenderer>();
        shape->mesh = MeshFactory::Primitive(type);
        shape->material = Material::Create(color);
        return *shape;
    }

    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<Renderer> renderer;
};

std::string Describe(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

glm::ivec2 Pixel(const Camera& camera, const glm::vec3& world) {
    glm::vec3 screen = camera.WorldToScreenPoint(world);
    return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
}

// A ground with a box and a floating ball under a low sun, a burst of sparks in flight, a damage
// number and a health bar turned to the camera, and a far pillar lost in the fog, all against the
// sky gradient.
TEST_F(SceneLookTest, ShadowsParticlesWorldTextFogAndSkyInOneScene) {
    auto* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetPosition({0, 6, -9});
    eye->GetTransform().LookAt({0, 0.5f, 1});
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::Sky;
    camera->clearColor = Color::Black;

    auto* sun = GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({45, 30, 0});
    auto* light = sun->AddComponent<Light>();
    light->shadows = LightShadows::Soft;
    light->shadowStrength = 0.8f;

    RenderSettings::fog.mode = FogMode::Linear;
    RenderSettings::fog.startDistance = 25;
    RenderSettings::fog.endDistance = 45;
    RenderSettings::fog.color = {0.8f, 0.8f, 0.9f, 1};
    RenderSettings::sky.topColor = {0.1f, 0.3f, 0.9f, 1};
    RenderSettings::sky.horizonColor = {0.8f, 0.8f, 0.9f, 1};

    Shape(PrimitiveType::Plane, {0, 0, 0}, {0.3f, 0.8f, 0.3f, 1}, {3, 1, 3});
    Shape(PrimitiveType::Box, {1.5f, 0.5f, 0}, {0.9f, 0.2f, 0.2f, 1});
    glm::vec3 ball{-1.5f, 1.8f, 0.5f};
    Shape(PrimitiveType::Sphere, ball, Color::White);
    // Past the fog's end: nothing of its red is left.
    Shape(PrimitiveType::Cylinder, {-6, 2, 45}, Color::Red, {3, 6, 3});

    auto* sparks = GameObject::Create("Sparks");
    sparks->SetActive(false);
    sparks->GetTransform().SetPosition({1.5f, 1.2f, 0});
    auto* burst = sparks->AddComponent<ParticleSystem>();
    burst->rateOverTime = 0;
    burst->bursts = {{0.0f, 60}};
    burst->randomSeed = 11;
    burst->startLifetime = 2.0f;
    burst->startSpeed = {2.0f, 3.0f};
    burst->startSize = 0.25f;
    burst->startColor = {Color::Yellow, {1.0f, 0.6f, 0.1f, 1.0f}};
    burst->shape.type = ParticleShapeType::Hemisphere;
    burst->shape.radius = 0.2f;
    burst->gravityModifier = 0.5f;
    sparks->SetActive(true);

    // In the ball's top half, yet drawn whole over it.
    glm::vec3 numberAt = ball + glm::vec3(0, 0.3f, -0.2f);
    auto* number = GameObject::Create("Damage");
    number->GetTransform().SetPosition(numberAt);
    auto* text = number->AddComponent<TextRenderer>();
    text->text = "-12";
    text->fontSize = 48;
    text->pixelsPerUnit = 60;
    text->color = {1.0f, 0.95f, 0.2f, 1.0f};
    text->outlineWidth = 3;
    text->alwaysOnTop = true;
    text->sortingOrder = 100;
    number->AddComponent<Billboard>();

    // A health bar over the box: a world canvas 1.2 m wide, 60% full.
    glm::vec3 barAt{1.5f, 2.4f, 0};
    ui_test::InstalledUiTypes uiTypes;
    auto* barObject = GameObject::Create("HealthBar");
    auto* bar = barObject->AddComponent<Canvas>();
    bar->renderMode = CanvasRenderMode::WorldSpace;
    // Placed once it is a world canvas: an overlay places itself over the screen.
    barObject->GetTransform().SetPosition(barAt);
    barObject->GetTransform().SetLocalScale(glm::vec3(0.01f));
    bar->GetRectTransform().SetSizeDelta({120, 16});
    ui_test::AddImage(*barObject, "Track", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}},
                      {0.1f, 0.1f, 0.1f, 1});
    Image& fill = ui_test::AddImage(*barObject, "Fill", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}},
                                    {0.1f, 0.9f, 0.2f, 1});
    fill.imageType = ImageType::Filled;
    fill.SetFillAmount(0.6f);
    barObject->AddComponent<Billboard>();

    Frames(10);  // the sparks fly out for a sixth of a second
    Frame();     // the first frame drawn goes without the shadow map
    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Keep("scene-look.png"));
    EXPECT_GT(renderer->LastFrameStats().shadowCasters, 2);
    EXPECT_EQ(burst->ParticleCount(), 60);

    // The ball's shadow: straight down the light from its centre onto the ground.
    glm::vec3 travel = glm::normalize(sun->GetTransform().Forward());
    glm::vec3 shadowSpot = ball + travel * (ball.y / -travel.y);
    glm::ivec2 shaded = Pixel(*camera, shadowSpot);
    glm::ivec2 lit = Pixel(*camera, shadowSpot + glm::vec3(0, 0, -2.5f));
    Color32 inShadow = frame->GetPixel(shaded.x, shaded.y);
    Color32 inLight = frame->GetPixel(lit.x, lit.y);
    EXPECT_LT(inShadow.g, inLight.g * 0.7f)
        << "shadow " << Describe(inShadow) << ", lit " << Describe(inLight);
    EXPECT_GT(inShadow.g, inShadow.r) << "still the green ground, only darker: " << Describe(inShadow);

    // The sky through the top corner: horizon blending to the top colour by the view's height.
    float height = glm::normalize(camera->ViewportPointToRay({0.0f, 1.0f}).Direction()).y;
    ASSERT_GT(height, 0.0f);
    const SkySettings& sky = RenderSettings::sky;
    Color expected = Lerp(sky.horizonColor, sky.topColor, std::pow(height, sky.exponent));
    Color32 top = frame->GetPixel(0, Height - 1);
    Color32 want = expected.ToColor32();
    EXPECT_NEAR(top.r, want.r, 6) << "sky " << Describe(top) << ", expected " << Describe(want);
    EXPECT_NEAR(top.b, want.b, 6) << "sky " << Describe(top) << ", expected " << Describe(want);

    glm::ivec2 pillar = Pixel(*camera, {-6, 2, 45});
    Color32 fogged = frame->GetPixel(pillar.x, pillar.y);
    EXPECT_NEAR(fogged.r, 204, 8) << "the far pillar is all fog: " << Describe(fogged);
    EXPECT_NEAR(fogged.b, 230, 8) << Describe(fogged);

    // The number faces the camera and shows over the ball, its glyphs yellow in a dark rim.
    EXPECT_EQ(number->GetTransform().Rotation(), eye->GetTransform().Rotation());
    glm::ivec2 at = Pixel(*camera, numberAt);
    int yellow = 0, rim = 0;
    for (int y = at.y - 20; y <= at.y + 20; ++y)
        for (int x = at.x - 40; x <= at.x + 40; ++x) {
            Color32 c = frame->GetPixel(x, y);
            if (c.r > 200 && c.g > 190 && c.b < 120) ++yellow;
            if (c.r < 40 && c.g < 40 && c.b < 40) ++rim;
        }
    EXPECT_GT(yellow, 190) << "the number's glyphs, none hidden in the ball (about 130 are)";
    EXPECT_GT(rim, 150) << "and their rim";

    // The bar is flat to the screen: its filled left part green, its empty right part dark.
    EXPECT_EQ(barObject->GetTransform().Rotation(), eye->GetTransform().Rotation());
    glm::vec3 right = barObject->GetTransform().Right();
    glm::ivec2 full = Pixel(*camera, barAt - right * 0.3f);
    glm::ivec2 empty = Pixel(*camera, barAt + right * 0.45f);
    Color32 green = frame->GetPixel(full.x, full.y);
    Color32 track = frame->GetPixel(empty.x, empty.y);
    EXPECT_GT(green.g, 180) << Describe(green);
    EXPECT_LT(green.r, 60) << Describe(green);
    EXPECT_LT(track.g, 60) << Describe(track);

    // With the shadow distance short of the ball's shadow (about 10 m away), the ground there is lit.
    RenderSettings::shadows.distance = 6.0f;
    auto near = Frame();
    Color32 beyond = near->GetPixel(shaded.x, shaded.y);
    EXPECT_NEAR(beyond.g, inLight.g, 6) << "past the shadow distance: " << Describe(beyond);
}

// The sun low behind the camera: a wall behind the camera throws its shadow into the view, and
// only casters whose shadows can reach the view are drawn into the map.
TEST_F(SceneLookTest, CastersOutOfSightStillShadeTheViewAndOthersAreLeftOut) {
    auto* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetPosition({0, 3, -4});
    eye->GetTransform().LookAt({0, 0, 4});
    auto* camera = eye->AddComponent<Camera>();
    auto* sun = GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({30, 0, 0});  // travelling forward and down, from behind the camera
    sun->AddComponent<Light>()->shadows = LightShadows::Hard;
    RenderSettings::shadows.distance = 30;

    MeshRenderer& ground = Shape(PrimitiveType::Plane, {0, 0, 10}, {0.3f, 0.8f, 0.3f, 1}, {4, 1, 4});
    ground.castShadows = false;
    // 2 m behind the camera, 6 m tall and wide: its shadow reaches about 10 m forward.
    Shape(PrimitiveType::Box, {0, 3, -6}, Color::Gray, {6, 6, 0.5f});
    // Well to the left of the view: within the map's reach, but its shadow runs on beside the view.
    Shape(PrimitiveType::Box, {-19, 0.5f, 5}, Color::Gray);

    Frame();  // the first frame drawn goes without the shadow map
    auto frame = Frame();
    EXPECT_TRUE(Keep("shadow-from-behind.png"));
    EXPECT_EQ(renderer->LastFrameStats().shadowCasters, 1);
    glm::ivec2 inShadow = Pixel(*camera, {0, 0, 2});
    glm::ivec2 inLight = Pixel(*camera, {0, 0, 14});
    Color32 shaded = frame->GetPixel(inShadow.x, inShadow.y);
    Color32 lit = frame->GetPixel(inLight.x, inLight.y);
    EXPECT_LT(shaded.g, lit.g * 0.7f) << "shadow " << Describe(shaded) << ", lit " << Describe(lit);
}

}  // namespace
