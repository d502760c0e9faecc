#pragma once

namespace engine {

class TypeRegistry;

// The core classes and enums that data may name: scene objects, components, behaviours, data objects;
// and the resources folder, where the registry's asset paths lead. The first registration function
// called; render, physics, UI and the game register theirs after it.
void RegisterEngineCoreTypes(TypeRegistry& registry);

}  // namespace engine
