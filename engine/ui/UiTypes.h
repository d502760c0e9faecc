#pragma once

namespace engine {

class TypeRegistry;

// The UI elements and their enums. Needs the core and render types registered first (Component,
// Drawable, Camera).
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
