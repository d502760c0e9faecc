#pragma once

namespace engine {
class TypeRegistry;
}

// Generators, their looks, and the resource items they burst into.
void RegisterResourceTypes(engine::TypeRegistry& registry);
