#include "game/scene/UiController.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/scene/ZelkResourcesHelper.h"

namespace Zelk::UI {

void UiController::InitializeOnAssemblyLoad() {
    Initialize();
}

void UiController::Initialize() {
    if (isInitialized) return;
    UiCanvases.clear();
    isInitialized = true;
}

void UiController::Reset() {
    isInitialized = false;
    UiCanvases.clear();
}

UiCanvas& UiController::GetUiCanvas(const std::type_info& uiCanvasType, bool (*isWanted)(UiCanvas&)) {
    Initialize();
    std::type_index key(uiCanvasType);
    // A canvas is kept for the run; one that was destroyed anyway is made again rather than handed
    // out empty.
    if (auto found = UiCanvases.find(key); found != UiCanvases.end())
        if (UiCanvas* live = found->second.Get()) return *live;

    std::string typeName = engine::SimpleTypeName(uiCanvasType);
    auto source = ZelkResourcesHelper::LoadObjectTemplate(uiCanvasType);
    if (!source)
        throw UiCanvasError("UI object not found: " + typeName +
                            ". Create one through Zelk/UI/UICanvases menu");

    engine::GameObject* root = engine::Instantiate(*source);
    if (!root)
        throw UiCanvasError(
            fmt::format("UI object {} could not be made from {}", typeName, source->Source()));
    UiCanvas* canvas = root->GetComponent<UiCanvas>();
    if (!canvas || !isWanted(*canvas)) {
        // Registering it would hand every later caller the wrong screen; the stray instance goes.
        engine::Destroy(root);
        throw UiCanvasError(
            fmt::format("UI object {} in {}: its root object '{}' has no {} as its first UiCanvas", typeName,
                        source->Source(), root->Name(), typeName));
    }
    engine::KeepAcrossSceneLoads(root);
    UiCanvases[key] = canvas;
    return *canvas;
}

}  // namespace Zelk::UI
