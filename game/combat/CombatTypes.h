#pragma once

namespace engine {
class TypeRegistry;
}

// The damage numbers and their pool.
void RegisterCombatTypes(engine::TypeRegistry& registry);
