#pragma once

namespace engine {
class TypeRegistry;
}

// The island's HUD: the board panel and its button.
void RegisterIslandUiTypes(engine::TypeRegistry& registry);
