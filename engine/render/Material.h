#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// Lit: one directional light plus the ambient light. Unlit: the colour as it is (UI, sprites, text).
// Particle: unlit quads turned to face the camera (what particle systems draw with).
enum class ShaderKind { Lit, Unlit, Particle };

// How a surface looks: a tint, an optional texture and how it is shaded and blended.
class Material {
public:
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::White;
    std::shared_ptr<Texture> mainTexture;
    // Alpha-blended and drawn after the opaque surfaces, farthest first.
    bool transparent = false;
    // Transparent surfaces only: adds its colour (times its alpha) to what is behind instead of
    // covering it, so overlapping sparks and glows brighten rather than hide each other.
    bool additive = false;
    // Seen from behind as well (leaves, sprites, text).
    bool doubleSided = false;
    // False draws over whatever is nearer the camera (labels that must always show); best with
    // transparent and a high sorting order, so it comes last.
    bool depthTest = true;

    static std::shared_ptr<Material> Create(const Color& color, ShaderKind shader = ShaderKind::Lit);

    // Named shader properties, by an id that stays the same for a name during the run. "_Color" is the
    // tint above; other names keep their values here for effects and tools to read back.
    static int PropertyToID(std::string_view propertyName);
    static const int ColorProperty;  // "_Color"
    void SetColor(int propertyId, const Color& value);
    Color GetColor(int propertyId) const;
    void SetFloat(int propertyId, float value);
    float GetFloat(int propertyId) const;  // 0 when never set
    void SetVector(int propertyId, const glm::vec4& value);
    glm::vec4 GetVector(int propertyId) const;  // zero when never set
    bool HasProperty(int propertyId) const;

private:
    std::unordered_map<int, float> floats;
    std::unordered_map<int, glm::vec4> vectors;
};

// Finds the texture a material names. The default looks next to the material file, then in the
// resources folder, with and without ".png".
using TextureResolver = std::function<std::shared_ptr<Texture>(const std::string& reference)>;

// A material file (JSON):
//   { "shader": "Lit", "color": "#E0A040", "texture": "Textures/Sand.png",
//     "transparent": false, "additive": false, "doubleSided": false, "depthTest": true }
// Every key may be left out. "color" is "#RGB[A]"/"#RRGGBB[AA]" or [r, g, b] / [r, g, b, a] in 0..1.
// A bad value is logged with the file and key and left at its default; a file that is not a JSON
// object gives null.
std::shared_ptr<Material> LoadMaterial(const std::filesystem::path& file,
                                       const TextureResolver& resolve = {});
std::shared_ptr<Material> ParseMaterial(std::string_view json, std::string_view sourceName,
                                        const TextureResolver& resolve = {});

}  // namespace engine
