#pragma once

namespace engine {

class TypeRegistry;

// The navigation components that data may name.
void RegisterNavTypes(TypeRegistry& registry);

}  // namespace engine
