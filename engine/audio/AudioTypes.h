#pragma once

namespace engine {
class TypeRegistry;

// The audio classes data may name, and the loaders of clips (".wav", ".ogg") and mixers (".mixer.json").
void RegisterAudioTypes(TypeRegistry& registry);
}  // namespace engine
