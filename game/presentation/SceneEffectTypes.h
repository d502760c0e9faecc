#pragma once

namespace engine {
class TypeRegistry;
}

// Bounce, scale pop, scale fraction, shake, count-up text and the coin burst.
void RegisterSceneEffectTypes(engine::TypeRegistry& registry);
