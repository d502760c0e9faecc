#pragma once

namespace engine {

class TypeRegistry;

// The render components and enums that data may name, and the loaders that turn resources files into
// textures, sprites, materials, meshes and fonts.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
