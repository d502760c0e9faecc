/*
 * Pins two things: how FitShadowView places a shadow map around a camera's view, and how
 * RenderEnvironment components feed the static RenderSettings. The first two tests draw nothing;
 * they pass a camera, a fixed light direction and ShadowSettings to the fit and check the returned
 * centre, radius, texel and matrix as numbers. The third builds an environment and a light from a
 * JSON template, then reads the static settings back while environments are edited, added and
 * switched off. That test needs its type registry installed before the template is read.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/EngineCoreTypes.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShadowMap.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using ShadowFitTest = testing_support::EngineTest;

// The way the light travels, mostly downward, so subtracting a multiple of it moves a point up
// towards the light. Unit length makes the multiple a distance in metres.
const glm::vec3 Sunlight = glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));

Camera& IslandCamera(const glm::vec3& position, const glm::vec3& euler) {
    auto* object = GameObject::Create("Camera");
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetEulerAngles(euler);
    return *object->AddComponent<Camera>();
}

// Where the fit's centre falls in the light's view, in texels: whole numbers when snapped.
glm::vec2 CenterInTexels(const ShadowView& fit) {
    // Only x and y are kept: the third coordinate is depth along the light and has no bearing on
    // which texel a point falls in. Dividing by the texel's world size turns metres into texels.
    glm::vec3 inLight = glm::vec3(LightRotation(fit.lightDirection) * glm::vec4(fit.center, 1.0f));
    return glm::vec2(inLight) / fit.texel;
}

TEST_F(ShadowFitTest, TurningOrMovingTheCameraKeepsTheTexelsInPlace) {
    ShadowSettings settings;
    settings.distance = 60;
    settings.resolution = 2048;
    Camera& camera = IslandCamera({3, 18, -12}, {50, 0, 0});
    ShadowView first = FitShadowView(camera, Sunlight, settings);
    glm::vec2 texels = CenterInTexels(first);
    EXPECT_NEAR(texels.x, std::round(texels.x), 1e-2f);
    EXPECT_NEAR(texels.y, std::round(texels.y), 1e-2f);

    // Turned: the covered sphere keeps its size, so every texel keeps its size.
    camera.GetTransform().SetEulerAngles({35, 140, 0});
    ShadowView turned = FitShadowView(camera, Sunlight, settings);
    // Compared exactly, not within a tolerance: the radius may not depend on the camera's rotation
    // at all, or texels would change size as it turns and shadow edges would crawl.
    EXPECT_EQ(turned.radius, first.radius);
    EXPECT_EQ(turned.texel, first.texel);

    // Moved by a fraction of a texel: the map stays exactly where it was, or jumps a whole texel.
    camera.GetTransform().SetEulerAngles({50, 0, 0});
    // Steps are in texels along world x, each taken from the starting position. The light is
    // slanted, so the shift in its view differs from the step; the test therefore asks for a whole
    // number, not a given one. A step of 0.3 may give 0 or a full texel, but not 0.3.
    for (float step : {0.3f, 0.71f, 2.5f}) {
        SCOPED_TRACE(step);
        camera.GetTransform().SetPosition(glm::vec3(3, 18, -12) + glm::vec3(step * first.texel, 0, 0));
        ShadowView moved = FitShadowView(camera, Sunlight, settings);
        glm::vec2 shift = CenterInTexels(moved) - texels;
        EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f);
        EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f);
    }
}

TEST_F(ShadowFitTest, TheMapCoversTheViewUpToTheShadowDistance) {
    ShadowSettings settings;
    settings.distance = 40;
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = IslandCamera({0, 15, -10}, {45, 20, 0});
        camera.orthographic = orthographic;
        camera.orthographicSize = 12;
        // The last argument matches the 30 m used below for the point up the light; change the two
        // together.
        ShadowView fit = FitShadowView(camera, Sunlight, settings, 30.0f);
        // The view's corners at the near plane and at the shadow distance, and a point 30 m up the light
        // from the middle of the view, all land inside the map.
        std::array<glm::vec3, 9> points;
        // Two depths times four corners fill slots 0 to 7 and the point up the light takes slot 8,
        // so another point needs a larger array.
        int n = 0;
        for (float depth : {camera.nearClipPlane, settings.distance})
            for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)})
                points[n++] = camera.ViewportToWorldPoint(glm::vec3(corner, depth));
        // Starts 20 m into the view, half the shadow distance, and goes against the light. It
        // stands for a caster above the view whose shadow falls into it.
        points[n++] = camera.ViewportToWorldPoint({0.5f, 0.5f, 20.0f}) - Sunlight * 30.0f;
        for (const glm::vec3& point : points) {
            glm::vec4 mapped = fit.shadowMatrix * glm::vec4(point, 1.0f);
            // The matrix leads straight to map coordinates, so after the divide by w all three
            // axes must lie in 0 to 1, depth included.
            glm::vec3 coord = glm::vec3(mapped) / mapped.w;
            EXPECT_GE(coord.x, 0.0f);
            EXPECT_LE(coord.x, 1.0f);
            EXPECT_GE(coord.y, 0.0f);
            EXPECT_LE(coord.y, 1.0f);
            EXPECT_GE(coord.z, 0.0f);
            EXPECT_LE(coord.z, 1.0f);
        }
        // Destruction waits for the end of a frame, so one is run here to remove this camera
        // before the next pass creates its own.
        Destroy(&camera.GetGameObject());
        Frames(1);
    }
}

TEST_F(ShadowFitTest, ASceneEnvironmentSetsTheLooksWhileItIsOn) {
    TypeRegistry registry;
    RegisterEngineCoreTypes(registry);
    RegisterRenderTypes(registry);
    TypeRegistry::Install(&registry);
    // Opened before the template is read, so complaints from parsing count as well as those from
    // instantiating.
    LogCapture log;
    auto source = Template::FromDocument(Json::parse(R"({"root": {"id": 1, "name": "Looks", "components": [
        {"type": "RenderEnvironment", "id": 2, "ambientLight": "#405060",
         "fog": {"mode": "ExponentialSquared", "color": "#C8DDF0", "startDistance": 30, "endDistance": 140,
                 "density": 0.02},
         "sky": {"topColor": "#4A8FE0", "horizonColor": "#C8DDF0", "bottomColor": "#8FA8B8", "exponent": 0.8},
         "shadows": {"distance": 70, "resolution": 1024, "softness": 2}},
        {"type": "Light", "id": 3, "shadows": "Soft", "shadowStrength": 0.6, "shadowBias": 0.1}]}})"),
                                         "environment test");
    ASSERT_NE(source, nullptr);
    GameObject* looks = Instantiate(*source);
    ASSERT_NE(looks, nullptr);
    // The streamed part is evaluated only when the expectation fails, so front() is not reached
    // with an empty list.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty()) << log.Messages(LogLevel::Warning).front();

    // No frame has run yet: instantiating the template is enough to put its values into the static
    // settings.
    EXPECT_EQ(RenderSettings::ambientLight, *Color::FromHex("#405060"));
    EXPECT_EQ(RenderSettings::fog.mode, FogMode::ExponentialSquared);
    EXPECT_EQ(RenderSettings::fog.density, 0.02f);
    EXPECT_EQ(RenderSettings::sky.topColor, *Color::FromHex("#4A8FE0"));
    EXPECT_EQ(RenderSettings::shadows.resolution, 1024);
    auto* light = looks->GetComponent<Light>();
    EXPECT_EQ(light->shadows, LightShadows::Soft);
    EXPECT_EQ(light->shadowStrength, 0.6f);

    looks->GetComponent<RenderEnvironment>()->fog.endDistance = 90;
    Frames(1);
    EXPECT_EQ(RenderSettings::fog.endDistance, 90.0f) << "edits show from the next frame";

    // A second scene's environment takes over while it is there, and hands back when it goes.
    auto* other = GameObject::Create("Other looks")->AddComponent<RenderEnvironment>();
    other->fog.mode = FogMode::Exponential;
    // Applied by hand because the fog mode was changed after the component had been added. Both
    // environments are active during the two frames that follow, so the check also shows that the
    // first one does not write its own fog back.
    other->Apply();
    Frames(2);
    EXPECT_EQ(RenderSettings::fog.mode, FogMode::Exponential);
    other->GetGameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(RenderSettings::fog.mode, FogMode::ExponentialSquared);

    // Unlike the hand-over above, no frame is run before the checks: switching off the last active
    // environment must restore the defaults within the call itself.
    looks->SetActive(false);
    EXPECT_EQ(RenderSettings::fog.mode, FogMode::Off) << "its scene gone, the defaults come back";
    EXPECT_EQ(RenderSettings::ambientLight, RenderSettings::DefaultAmbientLight);
    // The registry is a local of this test, so the installed pointer is cleared before it goes out
    // of scope.
    TypeRegistry::Install(nullptr);
}

}  // namespace
