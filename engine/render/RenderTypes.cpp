/*
 * Tells the reflection registry and the resource system about the render module's types.
 * RegisterRenderTypes is the entry point: it registers enums, then the camera, light and
 * environment classes, then the drawable and particle groups through two helpers, and last the
 * loaders that turn asset files into textures, sprites, materials, meshes and fonts. The quoted
 * names are what scene and asset data spell out, while the member pointers tie them to C++
 * members, so a string changed here leaves existing data naming something unknown.
 */
#include "engine/render/RenderTypes.h"

#include <fstream>
#include <sstream>

#include "engine/data/Resources.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Billboard.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// A mesh file names one of the generated shapes: {"primitive": "Box"}. The shared shape is returned, so
// every renderer naming it draws the same mesh.
std::shared_ptr<Mesh> LoadMeshFile(const std::filesystem::path& file, const std::string&) {
    // A null from ReadJsonFile is passed on without a message from here; the failures below name
    // the file and the key.
    auto json = Resources::ReadJsonFile(file);
    if (!json) return nullptr;
    const std::string where = Resources::DisplayName(file);
    // The order matters: contains and [] are asked only of an object, and is_string comes before
    // get, so a file holding an array or {"primitive": 3} ends in the logged error, not in an
    // exception from the JSON library.
    if (!json->is_object() || !json->contains("primitive") || !(*json)["primitive"].is_string()) {
        Log::Error("{}: primitive: expected the name of a generated shape (Box, Sphere, ...)", where);
        return nullptr;
    }
    auto name = (*json)["primitive"].get<std::string>();
    // PrimitiveFromName gives an empty result for a name it does not know. The list in the message
    // below is written by hand, so a new shape has to be added there as well.
    auto type = PrimitiveFromName(name);
    if (!type) {
        Log::Error("{}: primitive: expected Box, Sphere, Cylinder, Cone, Capsule, Plane or Quad, got \"{}\"",
                   where, name);
        return nullptr;
    }
    return MeshFactory::Primitive(*type);
}

// Shared by both loader registrations and the test in the texture loader; were they to differ, a
// render texture's file could reach LoadTexture as if it were an image.
constexpr const char* RenderTextureExtension = ".rendertexture.json";

// A render texture file gives its size: {"width": 256, "height": 256}. Its pixels come from the camera
// that draws into it, so everything that names the path shares the one texture.
std::shared_ptr<RenderTexture> LoadRenderTextureFile(const std::filesystem::path& file, const std::string&) {
    auto json = Resources::ReadJsonFile(file);
    if (!json) return nullptr;
    constexpr int MaxSide = 4096;
    // Gives the named side, or 0 for anything unusable, which works as a mark because 1 is the
    // smallest size taken. So 256 stays 256, while 5000, 256.5, "256" and a missing key all give
    // 0.
    auto side = [&](const char* name) {
        auto found = json->is_object() ? json->find(name) : json->end();
        if (found == json->end() || !found->is_number_integer()) return 0;
        int value = found->get<int>();
        return value >= 1 && value <= MaxSide ? value : 0;
    };
    int width = side("width");
    int height = side("height");
    if (width == 0 || height == 0) {
        Log::Error("{}: expected {{\"width\": ..., \"height\": ...}} in pixels, each 1 to {}",
                   Resources::DisplayName(file), MaxSide);
        return nullptr;
    }
    // The framebuffer is not made here but at the first Bind or BindAsTarget, through
    // EnsureFramebuffer.
    return std::make_shared<RenderTexture>(width, height);
}

// Turns a texture path with an extension into the extensionless one Resources::Load is given:
// "art/wood.png" becomes "art/wood".
std::shared_ptr<Texture> ResolveTexture(const std::string& path) {
    std::string withoutExtension = path;
    // The dot counts as the start of an extension only when no slash follows it. In "v1.2/wood"
    // the last dot sits in the folder name, so the path stays whole; cutting there would leave
    // "v1".
    if (auto dot = withoutExtension.rfind('.');
        dot != std::string::npos && withoutExtension.find('/', dot) == std::string::npos)
        withoutExtension.erase(dot);
    return Resources::Load<Texture>(withoutExtension);
}

// Drawable goes in first, then the classes built on it, and Billboard, a Behaviour, last. The
// derived lists leave out sortingOrder, which comes from Drawable through Base.
void RegisterDrawableTypes(TypeRegistry& registry) {
    registry.Class<Drawable>("Drawable")
        .Base<Component>()
        .Abstract()
        .Field("sortingOrder", &Drawable::sortingOrder);
    // A member not listed here is unknown to the registry, so a new one that scenes should set
    // needs its own Field line; the compiler does not notice a missing one.
    registry.Class<MeshRenderer>("MeshRenderer")
        .Base<Drawable>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("staticBatch", &MeshRenderer::staticBatch);
    registry.Class<BlobShadow>("BlobShadow")
        .Base<Drawable>()
        .Field("radius", &BlobShadow::radius)
        .Field("strength", &BlobShadow::strength)
        .Field("fadeHeight", &BlobShadow::fadeHeight)
        .Field("groundLayers", &BlobShadow::groundLayers);
    registry.Class<SpriteRenderer>("SpriteRenderer")
        .Base<Drawable>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("material", &SpriteRenderer::material);
    registry.Class<TextRenderer>("TextRenderer")
        .Base<Drawable>()
        .Field("text", &TextRenderer::text)
        .Field("font", &TextRenderer::font)
        .Field("fontSize", &TextRenderer::fontSize)
        .Field("color", &TextRenderer::color)
        .Field("alignment", &TextRenderer::alignment)
        .Field("verticalAlignment", &TextRenderer::verticalAlignment)
        .Field("wrapWidth", &TextRenderer::wrapWidth)
        .Field("lineSpacing", &TextRenderer::lineSpacing)
        .Field("space", &TextRenderer::space)
        .Field("pixelsPerUnit", &TextRenderer::pixelsPerUnit)
        .Field("outlineColor", &TextRenderer::outlineColor)
        .Field("outlineWidth", &TextRenderer::outlineWidth)
        .Field("alwaysOnTop", &TextRenderer::alwaysOnTop);
    registry.Class<Billboard>("Billboard")
        .Base<Behaviour>()
        .Field("mode", &Billboard::mode)
        .Field("camera", &Billboard::camera)
        .Field("upright", &Billboard::upright);
}

// The value types have no Base: they are parts of a component's data, not components. They are
// registered ahead of ParticleSystem, and GradientKey ahead of ColorGradient, parts before the
// type that holds them.
void RegisterParticleTypes(TypeRegistry& registry) {
    registry.Class<FloatRange>("FloatRange").Field("min", &FloatRange::min).Field("max", &FloatRange::max);
    registry.Class<ColorRange>("ColorRange").Field("min", &ColorRange::min).Field("max", &ColorRange::max);
    registry.Class<GradientKey>("GradientKey")
        .Field("time", &GradientKey::time)
        .Field("color", &GradientKey::color);
    registry.Class<ColorGradient>("ColorGradient").Field("keys", &ColorGradient::keys);
    registry.Class<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycles", &ParticleBurst::cycles)
        .Field("repeatInterval", &ParticleBurst::repeatInterval)
        .Field("probability", &ParticleBurst::probability);
    registry.Class<ParticleShape>("ParticleShape")
        .Field("type", &ParticleShape::type)
        .Field("radius", &ParticleShape::radius)
        .Field("radiusThickness", &ParticleShape::radiusThickness)
        .Field("angle", &ParticleShape::angle)
        .Field("boxSize", &ParticleShape::boxSize)
        .Field("randomizeDirection", &ParticleShape::randomizeDirection);
    // Fields are settings kept as data; the Operation lines give methods that can be asked for by
    // name. Both take member pointers, so renaming a C++ member stops the build here, while the
    // quoted name can stay as it is.
    registry.Class<ParticleSystem>("ParticleSystem")
        .Base<Drawable>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("material", &ParticleSystem::material)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("StopAndClear", &ParticleSystem::StopAndClear)
        .Operation("Pause", &ParticleSystem::Pause)
        .Operation("Clear", &ParticleSystem::Clear)
        .Operation("Emit", &ParticleSystem::Emit);
}

}  // namespace

void RegisterRenderTypes(TypeRegistry& registry) {
    // Each enum pairs a quoted word with its value, so data says "Sky" rather than a number and
    // does not depend on the order of the C++ enumerators. A value added to an enum needs a pair
    // here as well before data can name it.
    registry.Enum<CameraClearFlags>("CameraClearFlags", {{"SolidColor", CameraClearFlags::SolidColor},
                                                         {"DepthOnly", CameraClearFlags::DepthOnly},
                                                         {"Nothing", CameraClearFlags::Nothing},
                                                         {"Sky", CameraClearFlags::Sky}});
    registry.Enum<LightType>("LightType", {{"Directional", LightType::Directional}});
    registry.Enum<LightShadows>(
        "LightShadows",
        {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    registry.Enum<FogMode>("FogMode", {{"Off", FogMode::Off},
                                       {"Linear", FogMode::Linear},
                                       {"Exponential", FogMode::Exponential},
                                       {"ExponentialSquared", FogMode::ExponentialSquared}});
    registry.Enum<TextAlignment>(
        "TextAlignment",
        {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
    registry.Enum<VerticalAlignment>("VerticalAlignment", {{"Top", VerticalAlignment::Top},
                                                           {"Middle", VerticalAlignment::Middle},
                                                           {"Bottom", VerticalAlignment::Bottom}});
    registry.Enum<BillboardMode>("BillboardMode", {{"CameraRotation", BillboardMode::CameraRotation},
                                                   {"LookAtCamera", BillboardMode::LookAtCamera}});
    registry.Enum<TextSpace>("TextSpace", {{"World", TextSpace::World}, {"Screen", TextSpace::Screen}});
    registry.Enum<ParticleShapeType>("ParticleShapeType", {{"Sphere", ParticleShapeType::Sphere},
                                                           {"Hemisphere", ParticleShapeType::Hemisphere},
                                                           {"Cone", ParticleShapeType::Cone},
                                                           {"Box", ParticleShapeType::Box}});
    registry.Enum<ParticleSimulationSpace>(
        "ParticleSimulationSpace",
        {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
    registry.Enum<ParticleStopAction>("ParticleStopAction", {{"None", ParticleStopAction::None},
                                                             {"Disable", ParticleStopAction::Disable},
                                                             {"Destroy", ParticleStopAction::Destroy},
                                                             {"Callback", ParticleStopAction::Callback}});

    registry.Class<Camera>("Camera")
        .Base<Component>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("clearColor", &Camera::clearColor)
        .Field("depth", &Camera::depth)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("cullingMask", &Camera::cullingMask);
    registry.Class<Light>("Light")
        .Base<Component>()
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowBias", &Light::shadowBias);
    // This type and the next two have no Base: they are nested objects inside RenderEnvironment,
    // registered ahead of it, and their quoted names are the keys of its "fog", "sky" and
    // "shadows" objects.
    registry.Class<FogSettings>("FogSettings")
        .Field("mode", &FogSettings::mode)
        .Field("color", &FogSettings::color)
        .Field("startDistance", &FogSettings::startDistance)
        .Field("endDistance", &FogSettings::endDistance)
        .Field("density", &FogSettings::density);
    registry.Class<SkySettings>("SkySettings")
        .Field("topColor", &SkySettings::topColor)
        .Field("horizonColor", &SkySettings::horizonColor)
        .Field("bottomColor", &SkySettings::bottomColor)
        .Field("exponent", &SkySettings::exponent);
    registry.Class<ShadowSettings>("ShadowSettings")
        .Field("distance", &ShadowSettings::distance)
        .Field("resolution", &ShadowSettings::resolution)
        .Field("softness", &ShadowSettings::softness);
    // Apply is open by name as well: it copies the four values into RenderSettings at once and
    // makes this environment the holder, so another that held them stops refreshing its own until
    // this one is disabled.
    registry.Class<RenderEnvironment>("RenderEnvironment")
        .Base<Behaviour>()
        .Field("ambientLight", &RenderEnvironment::ambientLight)
        .Field("fog", &RenderEnvironment::fog)
        .Field("sky", &RenderEnvironment::sky)
        .Field("shadows", &RenderEnvironment::shadows)
        .Operation("Apply", &RenderEnvironment::Apply);
    RegisterDrawableTypes(registry);
    RegisterParticleTypes(registry);

    // Loaders are registered by the type asked for as well as by extension, so one file can serve
    // several types: a .png gives a Texture or a Sprite depending on the Load call.
    Resources::RegisterLoader<RenderTexture>({RenderTextureExtension}, &LoadRenderTextureFile);
    // A texture field may name a render texture too (a panel showing what a camera draws).
    Resources::RegisterLoader<Texture>(
        {".png", ".jpg", ".jpeg", ".bmp", ".tga", RenderTextureExtension},
        [](const std::filesystem::path& file, const std::string& path) -> std::shared_ptr<Texture> {
            // The render texture is fetched through Resources under its own type and by its path,
            // not built here, so the field gets the texture the camera draws into; a second one
            // made from the file would stay undrawn. The end of the whole file name is tested
            // because the path's extension() would give just ".json".
            if (file.string().ends_with(RenderTextureExtension)) return Resources::Load<RenderTexture>(path);
            return LoadTexture(file);
        });
    // Takes fewer image kinds than the Texture loader: a .bmp or .tga has no Sprite loader here.
    Resources::RegisterLoader<Sprite>(
        {".png", ".jpg", ".jpeg"},
        [](const std::filesystem::path& file, const std::string&) { return LoadSprite(file); });
    Resources::RegisterLoader<Material>({".material.json", ".mat"},
                                        [](const std::filesystem::path& file, const std::string&) {
                                            // ResolveTexture is handed over as a callback, so the
                                            // material loader can get its textures through
                                            // Resources rather than opening image files itself.
                                            return LoadMaterial(file, &ResolveTexture);
                                        });
    // LoadMeshFile leaves the second argument, the resource path, unnamed, as do the other loaders
    // here except the Texture one: the file alone gives them what they need.
    Resources::RegisterLoader<Mesh>({".mesh.json"}, &LoadMeshFile);
    Resources::RegisterLoader<Font>({".ttf", ".otf"}, [](const std::filesystem::path& file,
                                                         const std::string&) { return LoadFont(file); });
}

}  // namespace engine
