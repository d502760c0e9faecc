/*
 * Starts the attribution and social SDKs when the player's privacy answers allow it, keeps the
 * cheater flag and its listeners in step, and picks notification texts. The managers' Initialize
 * methods only register handlers; the work begins when the first valid scene has loaded. Both SDK
 * managers ask the same gate again at each event, so a start that comes too early is skipped and a
 * later event can make it. The notification texts stand apart from this flow.
 */
#include "game/services/OutsideSdkStartup.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Json.h"
#include "game/save/SaveManager.h"
#include "game/scene/SceneLoader.h"
#include "game/scene/ZelkResourcesHelper.h"
#include "game/services/Privacy.h"
#include "game/ui/AppEventBroadcaster.h"
#include "game/ui/AssemblyHelper.h"

namespace {
// Nothing outside hears from the game, and nothing tracks the player, before the terms are accepted.
bool MayTalkToOutsideServices() {
    // Both answers are read afresh on each call and nothing is cached, so callers follow a
    // withdrawn acceptance at their next event.
    return Zelk::Privacy::PrivacyManager::HasCompletedPrivacyRequests() &&
           Zelk::Privacy::PrivacyManager::HasPlayerAcceptedTerms();
}
}  // namespace

namespace Zelk::Tenjin {

using General::AppEventBroadcaster;
using Privacy::PrivacyManager;

void TenjinManager::Initialize() {
    SceneLoader::LoadedFirstValidSceneAction.Add(&TenjinManager::OnLoadedFirstValidScene);
}

void TenjinManager::Reset() {
    tenjinSettings.reset();
    hasStartHappened = false;
    isConnected = false;
}

void TenjinManager::OnLoadedFirstValidScene() {
    AppEventBroadcaster::SceneStartAction.Add(&TenjinManager::OnSceneStart);
    AppEventBroadcaster::ApplicationPauseAction.Add(&TenjinManager::OnApplicationPause);
    // The handler is given no answer; RefreshPrivacy reads the current one itself.
    PrivacyManager::TermsAcceptedStateUpdatedAction.Add(
        [] { ToldWithoutSettings([] { RefreshPrivacy(); }); });
}

void TenjinManager::OnSceneStart() {
    // Set before the gate is asked: if the terms are still open now, their later acceptance can
    // connect without waiting for another scene start.
    hasStartHappened = true;
    ToldWithoutSettings([] { Connect(); });
}

void TenjinManager::OnApplicationPause(bool paused) {
    // Only a resume connects, and it does so again each time, whatever isConnected says.
    if (!paused) ToldWithoutSettings([] { Connect(); });
}

void TenjinManager::ToldWithoutSettings(const std::function<void()>& call) {
    // Only missing settings are caught here; any other exception still reaches the caller.
    try {
        call();
    } catch (const TenjinSettingsMissing& error) {
        // The scene goes on without attribution; the designer learns which file to make or mend.
        engine::Log::Error("{}.json: {}", ZelkResourcesHelper::PathFor(typeid(TenjinSettings)), error.what());
    }
}

void TenjinManager::Connect() {
    // When a scene starts before the terms are accepted, this returns with isConnected false. The
    // acceptance then comes through RefreshPrivacy, finds hasStartHappened true and connects.
    if (!hasStartHappened || !MayTalkToOutsideServices()) return;
    TenjinInstance().Connect();
    isConnected = true;
}

void TenjinManager::RefreshPrivacy() {
    if (MayTalkToOutsideServices()) {
        // Connect may return early when no scene has started yet; the opt-in is sent all the same.
        Connect();
        TenjinInstance().OptIn();
    } else {
        // Opting out needs the settings too, since TenjinInstance selects the app before it hands
        // out the SDK.
        TenjinInstance().OptOut();
    }
}

engine::IAttributionSdk& TenjinManager::TenjinInstance() {
    // A successful load is kept until Reset. A failed one leaves the pointer null, so the next
    // call tries again.
    if (!tenjinSettings) tenjinSettings = ZelkResourcesHelper::LoadObject<TenjinSettings>();
    if (!tenjinSettings)
        throw TenjinSettingsMissing("No TenjinSettings found. Create settings through the Zelk menu");
    engine::IAttributionSdk& sdk = engine::OutsideSdks::Attribution();
    sdk.SelectApp(tenjinSettings->TenjinKey());
    return sdk;
}

}  // namespace Zelk::Tenjin

namespace Zelk::Facebook {

using Privacy::PrivacyManager;

void FacebookManager::Initialize() {
    PrivacyManager::PrivacyStateUpdatedAction.Add(&FacebookManager::OnPrivacyStateUpdated);
    SceneLoader::LoadedFirstValidSceneAction.Add(&FacebookManager::OnLoadedFirstValidScene);
}

void FacebookManager::Reset() {
    InitCompleteAction.Clear();
}

void FacebookManager::OnLoadedFirstValidScene() {
    if (MayTalkToOutsideServices()) InitializeSdk();
}

void FacebookManager::OnPrivacyStateUpdated() {
    // A running SDK only has its switches updated, which also covers a withdrawn acceptance; one
    // not yet running is started only if the gate is open.
    if (engine::OutsideSdks::Social().IsInitialized())
        RefreshPrivacySettings();
    else if (MayTalkToOutsideServices())
        InitializeSdk();
}

void FacebookManager::InitializeSdk() {
    // The privacy change that completes the requests may already have started it this run.
    if (engine::OutsideSdks::Social().IsInitialized()) return;
    engine::OutsideSdks::Social().Init(&FacebookManager::OnInitComplete, [](bool) {});
}

void FacebookManager::OnInitComplete() {
    // The switches are set before InitCompleteAction, so its handlers find the SDK already
    // following the player's answers.
    RefreshPrivacySettings();
    InitCompleteAction.Invoke();
}

void FacebookManager::RefreshPrivacySettings() {
    const bool allowed = MayTalkToOutsideServices();
    auto& sdk = engine::OutsideSdks::Social();
    // The advertiser ID needs the tracking permission on top of the gate; the other two switches
    // follow the gate alone.
    sdk.SetAdvertiserIDCollectionEnabled(allowed && PrivacyManager::AppTrackingPermissionEnabled());
    sdk.SetAdvertiserTrackingEnabled(allowed);
    sdk.SetAutoLogAppEventsEnabled(allowed);
}

}  // namespace Zelk::Facebook

namespace Zelk::CheatDetection {

void CheatDetectionManager::Initialize() {
    SceneLoader::LoadedFirstValidSceneAction.Add(&CheatDetectionManager::OnLoadedFirstValidScene);
}

void CheatDetectionManager::DeclareManagedSaveValues() {
    Save::SaveManager::Declare<CheatDetectionManager>("CheatDetectionManager")
        .Static("SavedIsCheater", &SavedIsCheater, {"IsCheaterSaveKey", false});
}

void CheatDetectionManager::Reset() {
    SavedIsCheater.reset();
    CheatListeners.clear();
}

void CheatDetectionManager::OnLoadedFirstValidScene() {
    // The listeners must exist before the stored state is passed on. A cheat reported earlier
    // reaches no listener directly, but its flag, if the save value was there to hold it, is told
    // here.
    CheatListeners = Helper::AssemblyHelper::CreateInstancesOf<CheatListener>();
    const bool cheater = IsCheater();
    for (const auto& listener : CheatListeners) listener->UpdatePlayerCheaterState(cheater);
}

void CheatDetectionManager::ReportCheatDetected(const CheatInfo& info) {
    // The flag changes first, so a listener that asks IsCheater while being told gets the new
    // state.
    SetIsCheater(true);
    for (const auto& listener : CheatListeners) listener->CheatDetected(info);
}

}  // namespace Zelk::CheatDetection

namespace Zelk::LocalNotifications {

std::vector<std::string> LocalNotificationText::AllTexts() const {
    if (!useJson) return texts;
    if (!jsonTextAsset) return {};
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // the next line turns into an empty list.
    engine::Json json = engine::Json::parse(jsonTextAsset->Text(), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("notificationTexts")) return {};
    const engine::Json& list = json["notificationTexts"];
    if (!list.is_array()) return {};
    std::vector<std::string> read;
    for (const auto& entry : list) {
        // One entry that is not a string rejects the whole list: ["a", 5, "b"] gives no texts, not
        // two.
        if (!entry.is_string()) return {};
        read.push_back(entry.get<std::string>());
    }
    return read;
}

std::string LocalNotificationText::GetText() const {
    std::vector<std::string> all = AllTexts();
    // An empty list has no index to draw, so it must be turned away before the random pick.
    if (all.empty()) return {};
    return all[static_cast<std::size_t>(engine::Random::Global().Range(0, static_cast<int>(all.size())))];
}

}  // namespace Zelk::LocalNotifications
