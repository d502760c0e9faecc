#pragma once

namespace engine {
class TypeRegistry;
}

// The touch camera, the followers, the camera sync, swipes and billboards.
void RegisterCameraTypes(engine::TypeRegistry& registry);
