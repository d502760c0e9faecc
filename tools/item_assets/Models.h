#pragma once

#include <glm/glm.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "game/data/GameEnums.h"

// The 3D looks: one model template per item type and level, one visual template per generator kind,
// built from the engine's primitive meshes and a small set of materials.
namespace models {

// Resources folder paths of what this writes.
inline const std::string ItemModelFolder = "Prefabs/Items";
inline const std::string GeneratorFolder = "Prefabs/Generators";
inline const std::string MaterialFolder = "Prefabs/Items/Materials";

// One mesh of a model: sizes in metres, angles in degrees.
struct Part {
    std::string name;
    std::string mesh;      // a primitive: Box, Sphere, Cylinder, Cone, Capsule
    std::string material;  // a name from Materials()
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
};

struct MaterialSpec {
    std::string name;
    std::string color;  // "#RRGGBB" or "#RRGGBBAA"
    bool transparent = false;
};

const std::vector<MaterialSpec>& Materials();
std::vector<Part> ItemModel(ResourceItemType type, int level);
std::vector<Part> GeneratorModel(ResourceGeneratorType type);

// Writes one template file: the root named rootName, the parts as its children. The root carries the
// listed components ({"type": name} each) before any renderer.
bool WriteTemplate(const std::filesystem::path& file, const std::string& rootName,
                   const std::vector<Part>& parts, const std::vector<std::string>& rootComponents = {});
bool WriteMaterial(const std::filesystem::path& file, const MaterialSpec& material);

}  // namespace models
