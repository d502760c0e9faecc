#pragma once

namespace engine {
class TypeRegistry;
}

// The enemies, the pet, the health bars and the contact damage, for scene data to name.
void RegisterCombatTypes(engine::TypeRegistry& registry);
