#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/reflect/DataObject.h"
#include "game/save/SaveValueTypes.h"

namespace Zelk::Privacy {

// Designer settings of the privacy requests, at "Zelk/PrivacySettings"; the object may be absent.
class PrivacySettings : public engine::DataObject {
public:
    bool manuallyCallPrivacyRequests = false;  // the game calls RunPrivacyRequests itself
    bool delayPrivacyRequests = false;
    float delay = 0.0f;  // seconds of unscaled time before the requests run, when delayed
    // Where "View Terms" takes the player. A setting of this game, not of the framework's designer data.
    std::string privacyPolicyAddress;

    bool ManuallyCallPrivacyRequests() const { return manuallyCallPrivacyRequests; }
    bool DelayPrivacyRequests() const { return delayPrivacyRequests; }
    float Delay() const { return delay; }
};

// A consent screen of the game's own, placed in a scene, in place of the native dialog.
class IGDPRConsent {
public:
    virtual ~IGDPRConsent() = default;
    virtual void DisplayConsentScreen(std::function<void(bool)> onConsentGiven,
                                      std::function<void()> onRequestViewTerms) = 0;
};

// Asks for and keeps the player's consent to the terms of service.
class GDPRManager {
public:
    // Stored (and flushed) with the player's answer from a consent screen; otherwise by the next bulk save.
    static inline std::shared_ptr<Save::SaveValueBool> SavedHasGivenConsent;
    static inline engine::CallbackList<bool> ConsentStateChangeAction;
    static inline bool UseNativeConsentDialogue = true;

    // Where "View Terms" goes when the settings name no address.
    static constexpr const char* DefaultPrivacyPolicyAddress = "https://www.example.com/merge-isle/privacy";

    static bool HasGivenConsent();
    static void SetHasGivenConsent(bool consent);

    // Load-time initializer: the native dialog unless a class implements IGDPRConsent.
    static void Initialize();
    static void DeclareManagedSaveValues();
    static void Reset();

    static void RequestGDPRConsent();
    // Assigns the answer and tells ConsentStateChangeAction, when it differs from the present one.
    static void UpdateConsentState(bool consent);
    // The player's answer from a consent screen: as UpdateConsentState, but stored on disk before
    // anyone is told.
    static void AnswerConsent(bool consent);
    static std::string PrivacyPolicyAddress();

private:
    static void ApplyConsent(bool consent, bool storeAtOnce);
    static void ViewTerms();
    static void ShowNativeConsentScreen();
    static void ShowCustomGDPRScreen();
};

// Records that the tracking-permission request was made.
class AppTracking {
public:
    static inline std::shared_ptr<Save::SaveValueBool> SavedHasRequestedAuthorization;
    static inline engine::CallbackList<> CompletedAuthRequestAction;

    static bool HasCompletedAuthRequest();
    static void SetHasCompletedAuthRequest(bool completed);
    static bool HasAppTrackingAuthorization() { return true; }

    // Load-time initializer; nothing to set up on this platform.
    static void Initialize() {}
    static void DeclareManagedSaveValues();
    static void Reset();

    // Completes at once.
    static void RequestTrackingAuthorization();
    // The device's advertising id; a desktop has none.
    static bool TryGetAdvertisingId(std::string& id);
};

// Runs the tracking request, then the consent request, after the first scene, and tells listeners
// when anything changed.
class PrivacyManager {
public:
    static inline engine::CallbackList<> PrivacyRequestsCompleteAction;
    static inline engine::CallbackList<> PrivacyStateUpdatedAction;
    static inline engine::CallbackList<> AppTrackingPermissionStateUpdatedAction;
    static inline engine::CallbackList<> TermsAcceptedStateUpdatedAction;

    static bool HasCompletedPrivacyRequests() {
        return GDPRManager::HasGivenConsent() && AppTracking::HasCompletedAuthRequest();
    }
    static bool HasCompletedAppTrackingPermissionRequest() { return AppTracking::HasCompletedAuthRequest(); }
    static bool AppTrackingPermissionEnabled() { return AppTracking::HasAppTrackingAuthorization(); }
    static bool HasPlayerAcceptedTerms() { return GDPRManager::HasGivenConsent(); }

    // Load-time initializer.
    static void Initialize();
    static void Reset();
    static void RunPrivacyRequests();
    // After something other than the player replaced the stored consent (a wipe): re-reads it, tells
    // the outside services when it differs from what they were last told (opt-out while the terms are
    // not accepted), and asks again while they are not.
    static void OnStoredConsentReplaced();

private:
    // The consent the outside services were last told of; none before the first scene.
    static inline std::optional<bool> toldConsent;
    static inline bool consentAsked = false;  // the question is up and its answer awaited

    static void OnLoadedFirstValidScene();
    static void OnCompletedAppTrackingPermissionRequest();
    static void OnGDPRConsentStateChange(bool consent);
    static void RequestConsent();
};

}  // namespace Zelk::Privacy
