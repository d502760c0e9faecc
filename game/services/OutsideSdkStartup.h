#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/data/TextAsset.h"
#include "engine/platform/OutsideSdks.h"
#include "engine/reflect/DataObject.h"
#include "game/save/SaveValueTypes.h"

namespace Zelk::Tenjin {

// The install-attribution SDK's app key, at "Zelk/TenjinSettings". A setting: the shipped file keeps
// it empty.
class TenjinSettings : public engine::DataObject {
public:
    std::string tenjinKey;
    const std::string& TenjinKey() const { return tenjinKey; }
};

// Raised when the attribution SDK is used with no settings to give it its app key.
class TenjinSettingsMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Connects the install-attribution SDK once the game has started and the player has accepted the
// terms, and re-applies the player's answer whenever it changes.
class TenjinManager {
public:
    static bool IsConnected() { return isConnected; }
    static bool HasStartHappened() { return hasStartHappened; }

    // Load-time initializer.
    static void Initialize();
    static void Reset();

    // The SDK for the app key of the settings; throws TenjinSettingsMissing without settings.
    static engine::IAttributionSdk& TenjinInstance();
    // The attribution SDK's ad-impression hook: this game shows no ads, so nothing is listened to.
    static void ListenForImpressions(const std::function<void(const std::string&)>&) {}

private:
    static void OnLoadedFirstValidScene();
    static void OnSceneStart();
    static void OnApplicationPause(bool paused);
    // Runs a call that needs the settings; missing settings are logged with their file, not thrown on.
    static void ToldWithoutSettings(const std::function<void()>& call);
    static void RefreshPrivacy();
    static void Connect();

    static inline std::shared_ptr<TenjinSettings> tenjinSettings;
    static inline bool hasStartHappened = false;
    static inline bool isConnected = false;
};

}  // namespace Zelk::Tenjin

namespace Zelk::Facebook {

// Starts the social SDK once the player has accepted the terms and keeps its privacy switches in
// step with the player's answers.
class FacebookManager {
public:
    static inline engine::CallbackList<> InitCompleteAction;

    // Load-time initializer.
    static void Initialize();
    static void Reset();

private:
    static void OnLoadedFirstValidScene();
    static void OnPrivacyStateUpdated();
    static void InitializeSdk();
    static void OnInitComplete();
    static void RefreshPrivacySettings();
};

}  // namespace Zelk::Facebook

namespace Zelk::ThirdPartySupport {

// The analytics SDK's place in start-up. The game sends it nothing, so starting it does nothing.
class GameAnalyticsInitializer {
public:
    static inline engine::CallbackList<> InitializeCalledAction;
    static bool HasCalledInitialize() { return hasCalledInitialize; }
    static void Initialize() {}
    static void OnTrackingPermissionUpdated() {}

private:
    static inline bool hasCalledInitialize = false;
};

}  // namespace Zelk::ThirdPartySupport

namespace Zelk::CheatDetection {

class CheatInfo {
public:
    CheatInfo(std::string basic, std::string detailed)
        : cheatBasicDescription(std::move(basic)), cheatDetailedDescription(std::move(detailed)) {}
    const std::string& CheatBasicDescription() const { return cheatBasicDescription; }
    const std::string& CheatDetailedDescription() const { return cheatDetailedDescription; }

private:
    std::string cheatBasicDescription;
    std::string cheatDetailedDescription;
};

// Told about the player's cheater state; one of each registered concrete class is made at the first
// scene.
class CheatListener {
public:
    virtual ~CheatListener() = default;
    void UpdatePlayerCheaterState(bool isCheater) { OnUpdatePlayerCheaterState(isCheater); }
    void CheatDetected(const CheatInfo& info) {
        OnCheatDetected(info);
        OnUpdatePlayerCheaterState(true);
    }

protected:
    virtual void OnUpdatePlayerCheaterState(bool isCheater) = 0;
    virtual void OnCheatDetected(const CheatInfo& info) = 0;
};

// Keeps whether the player was caught cheating.
class CheatDetectionManager {
public:
    // Stored by the next bulk save, not on change.
    static inline std::shared_ptr<Save::SaveValueBool> SavedIsCheater;
    static inline std::vector<std::shared_ptr<CheatListener>> CheatListeners;

    static bool IsCheater() { return SavedIsCheater && SavedIsCheater->Value(); }
    static void SetIsCheater(bool cheater) {
        if (SavedIsCheater) SavedIsCheater->SetValue(cheater);
    }

    // Load-time initializer.
    static void Initialize();
    static void DeclareManagedSaveValues();
    static void Reset();
    static void ReportCheatDetected(const CheatInfo& info);

private:
    static void OnLoadedFirstValidScene();
};

}  // namespace Zelk::CheatDetection

namespace Zelk::LocalNotifications {

// A daily window, from startHour for that many hours, in which no notification should be scheduled.
class LocalNotificationScheduleTimeBlackout {
public:
    bool blackoutEnabled = false;
    int startHour = 23;                  // 0..23
    int blackoutHoursFromStartHour = 8;  // 0..23

    bool BlackoutEnabled() const { return blackoutEnabled; }
    void SetBlackoutEnabled(bool enabled) { blackoutEnabled = enabled; }
    int StartHour() const { return startHour; }
    void SetStartHour(int hour) { startHour = hour; }
    int BlackoutHoursFromStartHour() const { return blackoutHoursFromStartHour; }
    void SetBlackoutHoursFromStartHour(int hours) { blackoutHoursFromStartHour = hours; }
};

// {"notificationTexts": [...]}
class LocalNotificationTextCollection {
public:
    std::vector<std::string> notificationTexts;
};

// The texts a notification may show: a list, or the list in a JSON text asset.
class LocalNotificationText {
public:
    bool useJson = false;
    std::shared_ptr<engine::TextAsset> jsonTextAsset;
    std::vector<std::string> texts;

    // The asset's list when useJson (empty when it cannot be read), else texts.
    std::vector<std::string> AllTexts() const;
    // One of AllTexts at random; empty when there is none.
    std::string GetText() const;
    void SetTexts(std::vector<std::string> newTexts) {
        texts = std::move(newTexts);
        useJson = false;
    }
};

enum class PermissionState { Unknown = 0, WaitingToAsk = 1, Enabled = 2, Disabled = 3 };

class BaseLocalNotificationPermissionPrompter {
public:
    virtual ~BaseLocalNotificationPermissionPrompter() = default;
    std::function<void()> requestDisplayLocalNotificationPermissionAction;
    virtual void Initialize() = 0;
    void RequestDisplayLocalNotificationPermission() {
        if (requestDisplayLocalNotificationPermissionAction)
            requestDisplayLocalNotificationPermissionAction();
    }
};

}  // namespace Zelk::LocalNotifications
