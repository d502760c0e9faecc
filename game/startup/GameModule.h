#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every game class that data may name, in a fixed order. Called once by the app and the
// test mains, after the engine's own types.
void RegisterGameTypes(engine::TypeRegistry& registry);
