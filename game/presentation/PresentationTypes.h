#pragma once

namespace engine {
class TypeRegistry;
}

// Curves, paths, flights and slides.
void RegisterMotionTypes(engine::TypeRegistry& registry);
