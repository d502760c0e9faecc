#pragma once

namespace engine {
class TypeRegistry;
}

// The enemies, the pet, the health bars, the contact damage and the damage numbers with their pool, for
// scene data to name.
void RegisterCombatTypes(engine::TypeRegistry& registry);
