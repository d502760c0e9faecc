#include "startup/LoadTimeInitializers.h"

#include "startup/SceneLoader.h"
#include "startup/UiController.h"
#include "ui/AppEventBroadcaster.h"

namespace Zelk {

const std::vector<LoadTimeInitializer>& LoadTimeInitializers() {
    static const std::vector<LoadTimeInitializer> table = {
        {"SceneLoader", &SceneLoader::Initialize},
        {"UiController", &UI::UiController::InitializeOnAssemblyLoad},
        {"AppEventBroadcaster", &General::AppEventBroadcaster::Initialize},
    };
    return table;
}

void RunLoadTimeInitializers() {
    for (const auto& initializer : LoadTimeInitializers()) initializer.initialize();
}

}  // namespace Zelk