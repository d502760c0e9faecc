#pragma once

namespace engine {
class TypeRegistry;

// The animation classes and enums data may name, and the loaders of clip (".anim.json") and controller
// (".controller.json") assets.
void RegisterAnimTypes(TypeRegistry& registry);
}  // namespace engine
