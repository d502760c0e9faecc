#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every engine class that data may name, in a fixed order (core first), and the engine's
// static resets. Called once by the app and by tests that load data, before the game's own types.
void RegisterEngineTypes(engine::TypeRegistry& registry);

// Registers how the engine's process-wide services go back to their start-up state: the type registry
// installed, the layer names and collision matrix, the screen, input, the preference store, the trusted
// clock, the browser and outside SDKs, the resources cache, the shared meshes and default font, the
// render settings and the mixer. Registering again changes nothing. Everything else the engine keeps
// is its own (its systems) and goes with it. Test mains call this once before any test.
void RegisterEngineStaticResets();
