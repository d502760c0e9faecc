#pragma once

namespace engine {

class TypeRegistry;

// The collider components that data may name.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
