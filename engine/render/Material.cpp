/*
 * Builds materials from JSON and stores their extra shader properties by integer id. Files and
 * in-memory text both go through Parse, which gives null when the text is not a JSON object; a bad
 * entry inside one is logged and the rest is still read. Property names become ids through one
 * table shared by all materials, while the values sit in each material. The id of "_Color" stands
 * for the color member itself, so that colour has a single home.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Folders.h"

namespace engine {

namespace {
using nlohmann::json;

// Takes a hex string or three or four numbers, used as they are with no scaling from 255. Alpha
// defaults to 1, so [1, 0.5, 0] reads as (1, 0.5, 0, 1). Anything else gives nullopt, and the
// caller logs it.
std::optional<Color> ReadColor(const json& value) {
    if (value.is_string()) return Color::FromHex(value.get<std::string>());
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float channels[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return std::nullopt;
            channels[i] = value[i].get<float>();
        }
        return Color(channels[0], channels[1], channels[2], channels[3]);
    }
    return std::nullopt;
}

// Tries the material's own folder before the resources folder, and in each the exact name before
// the name with ".png" added. The first regular file found decides: if it fails to load, no later
// candidate is tried.
std::shared_ptr<Texture> ResolveNear(const std::filesystem::path& folder, const std::string& reference) {
    for (const auto& base : {folder, ResourcesFolder()}) {
        if (base.empty()) continue;
        for (const auto& candidate : {base / reference, base / (reference + ".png")}) {
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) return LoadTexture(candidate);
        }
    }
    return nullptr;
}

std::shared_ptr<Material> Parse(std::string_view text, std::string_view source,
                                const TextureResolver& resolve, const std::filesystem::path& folder) {
    // The final false turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    json data = json::parse(text.begin(), text.end(), nullptr, false);
    if (data.is_discarded()) {
        Log::Error("Material {}: not valid JSON; expected an object such as {{\"color\": \"#FFFFFF\"}}",
                   source);
        return nullptr;
    }
    if (!data.is_object()) {
        Log::Error("Material {}: /: expected a JSON object, found {}", source, data.type_name());
        return nullptr;
    }
    // Starts from Material's defaults, so keys left out of the JSON keep them.
    auto material = std::make_shared<Material>();
    material->name = std::filesystem::path(source).stem().string();
    for (const auto& [key, value] : data.items()) {
        if (key == "shader") {
            std::string kind = value.is_string() ? value.get<std::string>() : std::string();
            if (kind == "Lit")
                material->shader = ShaderKind::Lit;
            else if (kind == "Unlit")
                material->shader = ShaderKind::Unlit;
            else if (kind == "Particle")
                material->shader = ShaderKind::Particle;
            else
                Log::Error(
                    "Material {}: /shader: expected \"Lit\", \"Unlit\" or \"Particle\", found {}; kept Lit",
                    source, value.dump());
        } else if (key == "color") {
            if (auto color = ReadColor(value))
                material->color = *color;
            else
                Log::Error("Material {}: /color: expected \"#RRGGBB\" or [r, g, b, a], found {}; kept white",
                           source, value.dump());
        } else if (key == "texture") {
            if (!value.is_string()) {
                Log::Error("Material {}: /texture: expected a texture path string, found {}; no texture",
                           source, value.dump());
                continue;
            }
            std::string reference = value.get<std::string>();
            // A resolver from the caller replaces the folder search entirely. With neither a
            // resolver nor a folder, as ParseMaterial allows, only the resources folder is
            // searched.
            material->mainTexture = resolve ? resolve(reference) : ResolveNear(folder, reference);
            if (!material->mainTexture)
                Log::Error("Material {}: /texture: texture \"{}\" not found; no texture", source, reference);
        } else if (key == "transparent" || key == "doubleSided" || key == "depthTest") {
            // Binding the chosen member lets one check serve all three keys; on a wrong type it is
            // still unwritten, so the message shows the value kept.
            bool& flag = key == "transparent"   ? material->transparent
                         : key == "doubleSided" ? material->doubleSided
                                                : material->depthTest;
            if (!value.is_boolean()) {
                Log::Error("Material {}: /{}: expected true or false, found {}; kept {}", source, key,
                           value.dump(), flag);
                continue;
            }
            flag = value.get<bool>();
        } else {
            // Only a warning, so one misspelt key does not cost the whole material.
            Log::Warning("Material {}: /{}: unknown key ignored", source, key);
        }
    }
    return material;
}
}  // namespace

std::shared_ptr<Material> Material::Create(const Color& color, ShaderKind shader) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->shader = shader;
    return material;
}

std::shared_ptr<Material> LoadMaterial(const std::filesystem::path& file, const TextureResolver& resolve) {
    std::ifstream stream(file);
    if (!stream) {
        Log::Error("Material {}: the file cannot be opened (missing?)", file.string());
        return nullptr;
    }
    std::stringstream text;
    text << stream.rdbuf();
    return Parse(text.str(), file.string(), resolve, file.parent_path());
}

std::shared_ptr<Material> ParseMaterial(std::string_view json, std::string_view sourceName,
                                        const TextureResolver& resolve) {
    return Parse(json, sourceName, resolve, {});
}

}  // namespace engine

namespace engine {

namespace {
// Seeded with "_Color" as 1. Living inside a function, the table exists before ColorProperty asks
// for its id during static initialisation.
std::unordered_map<std::string, int>& PropertyIds() {
    static std::unordered_map<std::string, int> ids{{"_Color", 1}};
    return ids;
}
}  // namespace

int Material::PropertyToID(std::string_view propertyName) {
    auto& ids = PropertyIds();
    // The size is read before the insertion, so the first new name gets 1 + 1 = 2. A known name
    // keeps its id, and entries are not removed here, so ids stay unique.
    auto [it, added] = ids.try_emplace(std::string(propertyName), static_cast<int>(ids.size()) + 1);
    return it->second;
}

const int Material::ColorProperty = Material::PropertyToID("_Color");

// Colours and vectors share one map, so a value set here can be read back through GetVector.
void Material::SetColor(int propertyId, const Color& value) {
    if (propertyId == ColorProperty)
        color = value;
    else
        vectors[propertyId] = value.ToVec4();
}

Color Material::GetColor(int propertyId) const {
    if (propertyId == ColorProperty) return color;
    auto it = vectors.find(propertyId);
    // An unset property reads as transparent black, not as an error; HasProperty tells the two
    // apart.
    return it == vectors.end() ? Color(0, 0, 0, 0) : Color(it->second);
}

// Floats have their own map: one id can hold a float and a vector at once, and a float set under
// ColorProperty leaves color alone.
void Material::SetFloat(int propertyId, float value) {
    floats[propertyId] = value;
}

float Material::GetFloat(int propertyId) const {
    auto it = floats.find(propertyId);
    return it == floats.end() ? 0.0f : it->second;
}

void Material::SetVector(int propertyId, const glm::vec4& value) {
    if (propertyId == ColorProperty)
        color = Color(value);
    else
        vectors[propertyId] = value;
}

glm::vec4 Material::GetVector(int propertyId) const {
    if (propertyId == ColorProperty) return color.ToVec4();
    auto it = vectors.find(propertyId);
    return it == vectors.end() ? glm::vec4(0) : it->second;
}

// "_Color" is present on every material, even one that never set it.
bool Material::HasProperty(int propertyId) const {
    return propertyId == ColorProperty || floats.count(propertyId) > 0 || vectors.count(propertyId) > 0;
}

}  // namespace engine
