/*
 * Fills the registry it is given with the engine's own types, one module after another, so that
 * the core types are already registered when the rendering, physics, navigation, UI, animation and
 * audio modules add theirs.
 */
#include "EngineTypes.h"

#include "anim/AnimTypes.h"
#include "audio/AudioTypes.h"
#include "nav/NavTypes.h"
#include "physics/PhysicsTypes.h"
#include "reflect/EngineCoreTypes.h"
#include "reflect/TypeRegistry.h"
#include "render/RenderTypes.h"
#include "ui/UiTypes.h"

void RegisterEngineTypes(engine::TypeRegistry& registry) {
    engine::RegisterEngineCoreTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterNavTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAnimTypes(registry);
    engine::RegisterAudioTypes(registry);
}
