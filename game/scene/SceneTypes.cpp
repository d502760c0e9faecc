#include "game/scene/SceneTypes.h"

#include "engine/core/StaticReset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/scene/LoadingScreen.h"
#include "game/scene/SceneLoader.h"
#include "game/scene/UiCanvas.h"
#include "game/scene/UiController.h"

namespace Zelk {

void RegisterSceneTypes(engine::TypeRegistry& registry) {
    using namespace UI;
    registry.Class<UiCanvas>("UiCanvas").Base<engine::Behaviour>().Abstract();
    registry.Class<LoadingScreen>("LoadingScreen")
        .Base<UiCanvas>()
        .Field("screenObject", &LoadingScreen::screenObject)
        .Field("textLoadingMessage", &LoadingScreen::textLoadingMessage)
        .Operation("LockCurrentDisplayState", &LoadingScreen::LockCurrentDisplayState);

    // The scene lists and the canvases kept for the run go back to their start-up state with the other
    // static managers.
    engine::StaticResets::Register("Zelk::SceneLoader", &SceneLoader::Reset);
    engine::StaticResets::Register("Zelk::UI::UiController", &UiController::Reset);
}

}  // namespace Zelk
