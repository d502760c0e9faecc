#pragma once

#include "engine/data/EngineCoreTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/scene/SceneTypes.h"

namespace ui_canvas_test {

// The classes a UI canvas template may name. Install it after the static resets have run (they put
// the program's registry back).
class UiRegistry {
public:
    UiRegistry() {
        engine::RegisterEngineCoreTypes(registry);
        engine::RegisterRenderTypes(registry);
        engine::RegisterUiTypes(registry);
        Zelk::RegisterSceneTypes(registry);
    }
    void Install() { engine::TypeRegistry::Install(&registry); }
    ~UiRegistry() { engine::TypeRegistry::Install(nullptr); }
    UiRegistry(const UiRegistry&) = delete;
    UiRegistry& operator=(const UiRegistry&) = delete;

private:
    engine::TypeRegistry registry;
};

}  // namespace ui_canvas_test
