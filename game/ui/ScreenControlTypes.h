#pragma once

namespace engine {
class TypeRegistry;
}

// The safe area, the target indicator, the bouncy button and the input field handler.
void RegisterScreenControlTypes(engine::TypeRegistry& registry);
