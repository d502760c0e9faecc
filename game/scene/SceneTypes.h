#pragma once

namespace engine {
class TypeRegistry;
}

namespace Zelk {

// The UI canvas classes that data may name, and the resets of the scene loader and the canvas registry.
void RegisterSceneTypes(engine::TypeRegistry& registry);

}  // namespace Zelk
