/*
 * Holds one table of names and function pointers and runs it from top to bottom. The run is what
 * connects the managers: SceneLoader's entry subscribes to the engine's active-scene change, and
 * AppEventBroadcaster's entry subscribes to SceneLoader's callback lists. A scene change that
 * comes before the run therefore does not reach them.
 */
#include "startup/LoadTimeInitializers.h"

#include "data/DataAccessor.h"
#include "data/ResourceGeneratorDataAccessor.h"
#include "data/ResourceItemDataAccessor.h"
#include "data/ToolDataAccessor.h"
#include "idle/DailyRewardManager.h"
#include "idle/IdleTimeManager.h"
#include "idle/OfflineTimerManager.h"
#include "idle/PlayerStatTimePlayed.h"
#include "save/SaveManager.h"
#include "services/Dialog.h"
#include "services/OutsideSdkStartup.h"
#include "services/Privacy.h"
#include "startup/SceneLoader.h"
#include "startup/UiController.h"
#include "ui/AppEventBroadcaster.h"

namespace Zelk {

const std::vector<LoadTimeInitializer>& LoadTimeInitializers() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The leading :: on three accessors ties them to the global Data namespace; a plain
    // Data is looked up inside Zelk first.
    static const std::vector<LoadTimeInitializer> table = {
        {"SceneLoader", &SceneLoader::Initialize},
        {"DataAccessor", &Data::DataAccessor::Initialize},
        {"UiController", &UI::UiController::InitializeOnAssemblyLoad},
        {"ResourceItemDataAccessor", &::Data::ResourceItemDataAccessor::Initialize},
        {"ResourceGeneratorDataAccessor", &::Data::ResourceGeneratorDataAccessor::Initialize},
        {"ToolDataAccessor", &::Data::ToolDataAccessor::Initialize},
        {"IdleTimeManager", &IdleTime::IdleTimeManager::Initialize},
        {"OfflineTimerManager", &IdleTime::OfflineTimerManager::Initialize},
        {"DailyRewardManager", &IdleTime::DailyReward::DailyRewardManager::Initialize},
        {"PlayerStatTimePlayed", &PlayerStats::PlayerStatTimePlayed::Initialize},
        {"AppEventBroadcaster", &General::AppEventBroadcaster::Initialize},
        {"SaveManager", &Save::SaveManager::Initialize},
        {"PrivacyManager", &Privacy::PrivacyManager::Initialize},
        {"GDPRManager", &Privacy::GDPRManager::Initialize},
        {"AppTracking", &Privacy::AppTracking::Initialize},
        {"Dialog", &NativeDialog::Dialog::Initialize},
        {"TenjinManager", &Tenjin::TenjinManager::Initialize},
        {"FacebookManager", &Facebook::FacebookManager::Initialize},
        {"CheatDetectionManager", &CheatDetection::CheatDetectionManager::Initialize},
    };
    return table;
}

// Nothing is caught here, so an exception from one initializer leaves the later ones unrun.
// AppEventBroadcaster::Initialize adds its scene handlers on each call, so a repeat run needs
// SceneLoader::Reset first to empty those lists.
void RunLoadTimeInitializers() {
    for (const auto& initializer : LoadTimeInitializers()) initializer.initialize();
}

}  // namespace Zelk
