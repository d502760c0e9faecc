#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every engine class that data may name, in a fixed order (core first). Called once by the
// app and by tests that load data, before the game's own types.
void RegisterEngineTypes(engine::TypeRegistry& registry);
