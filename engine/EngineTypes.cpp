#include "EngineTypes.h"

#include "reflect/EngineCoreTypes.h"
#include "reflect/TypeRegistry.h"
#include "render/RenderTypes.h"

void RegisterEngineTypes(engine::TypeRegistry& registry) {
    engine::RegisterEngineCoreTypes(registry);
    engine::RegisterRenderTypes(registry);
}
