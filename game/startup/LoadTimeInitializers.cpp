/*
 * Holds the table of load-time initializers and runs it from top to bottom. The initializers are
 * plain static functions, so no manager object has to exist yet. AppEventBroadcaster's, for one,
 * only subscribes to the scene loader and leaves creating its object to the callback.
 */
#include "game/startup/LoadTimeInitializers.h"

#include "game/data/DataAccessor.h"
#include "game/data/ResourceGeneratorDataAccessor.h"
#include "game/data/ResourceItemDataAccessor.h"
#include "game/data/ToolDataAccessor.h"
#include "game/idle/DailyRewardManager.h"
#include "game/idle/IdleTimeManager.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/idle/PlayerStatTimePlayed.h"
#include "game/save/SaveManager.h"
#include "game/scene/SceneLoader.h"
#include "game/scene/UiController.h"
#include "game/services/Dialog.h"
#include "game/services/OutsideSdkStartup.h"
#include "game/services/Privacy.h"
#include "game/ui/AppEventBroadcaster.h"

namespace Zelk {

const std::vector<LoadTimeInitializer>& LoadTimeInitializers() {
    // Built on the first call and shared by later ones, so it does not depend on the order in
    // which static objects of different source files are constructed. Inside this namespace Data::
    // means Zelk::Data, so the accessors of the global Data namespace need the leading colons.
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

void RunLoadTimeInitializers() {
    // Nothing here remembers an earlier run: a second call would run each initializer again,
    // subscriptions included.
    for (const auto& initializer : LoadTimeInitializers()) initializer.initialize();
}

}  // namespace Zelk
