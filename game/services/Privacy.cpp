/*
 * Takes the player through the privacy requests at start-up and tells the rest of the game the
 * answers. The first valid scene leads, at once or after a delay, to RunPrivacyRequests, which
 * settles the tracking request first and the consent question second. An answer goes through
 * ApplyConsent, which stores it and raises ConsentStateChangeAction; PrivacyManager passes that on
 * as its own events. State is static, and PrivacyManager's Initialize must have registered its
 * handlers before the first scene loads for this chain to start.
 */
#include "game/services/Privacy.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PreferenceStore.h"
#include "game/idle/SetTimer.h"
#include "game/save/SaveManager.h"
#include "game/scene/SceneHelper.h"
#include "game/scene/SceneLoader.h"
#include "game/scene/ZelkResourcesHelper.h"
#include "game/services/Dialog.h"
#include "game/ui/AssemblyHelper.h"

namespace Zelk::Privacy {

namespace {
constexpr const char* ConsentSaveKey = "GDPRHasGivenConsentSaveKey";
constexpr const char* TrackingSaveKey = "AppTrackingHasRequestedAuthorization";
}  // namespace

// ---- GDPRManager ----

bool GDPRManager::HasGivenConsent() {
    // A save value not yet declared counts as no consent.
    return SavedHasGivenConsent && SavedHasGivenConsent->Value();
}

void GDPRManager::SetHasGivenConsent(bool consent) {
    if (SavedHasGivenConsent) SavedHasGivenConsent->SetValue(consent);
}

void GDPRManager::Initialize() {
    // A single concrete IGDPRConsent class is enough to replace the native dialog with the custom
    // screen.
    UseNativeConsentDialogue = Helper::AssemblyHelper::GetConcreteDerivedTypes<IGDPRConsent>().empty();
}

void GDPRManager::DeclareManagedSaveValues() {
    Save::SaveManager::Declare<GDPRManager>("GDPRManager", Save::SaveCategoryAttribute{"GDPR"})
        .Static("SavedHasGivenConsent", &SavedHasGivenConsent, {ConsentSaveKey, false});
}

void GDPRManager::Reset() {
    SavedHasGivenConsent.reset();
    ConsentStateChangeAction.Clear();
    UseNativeConsentDialogue = true;
}

void GDPRManager::RequestGDPRConsent() {
    if (UseNativeConsentDialogue)
        ShowNativeConsentScreen();
    else
        ShowCustomGDPRScreen();
}

void GDPRManager::ShowNativeConsentScreen() {
    if (HasGivenConsent()) return;
    // There is no way to decline: the question comes back until the player accepts. Viewing the
    // terms is no cancel, so it is the neutral button and Escape leaves the question up.
    NativeDialog::Dialog::OpenDialog(
        "Welcome", "Before starting please accept our terms of service", "Accept",
        [] { AnswerConsent(true); }, "", nullptr, "View Terms",
        [] {
            ViewTerms();
            // The press has already closed the dialog, so it is opened again for the player to
            // answer after reading the terms.
            ShowNativeConsentScreen();
        });
}

void GDPRManager::ShowCustomGDPRScreen() {
    if (HasGivenConsent()) return;
    auto* screen = SceneHelper::GetComponentInScene<IGDPRConsent>(false);
    if (!screen) return;
    screen->DisplayConsentScreen([](bool consent) { AnswerConsent(consent); }, [] { ViewTerms(); });
}

// Unlike AnswerConsent, this leaves the new value in memory for a later save to write.
void GDPRManager::UpdateConsentState(bool consent) {
    ApplyConsent(consent, false);
}

void GDPRManager::AnswerConsent(bool consent) {
    ApplyConsent(consent, true);
}

void GDPRManager::ApplyConsent(bool consent, bool storeAtOnce) {
    // An unchanged answer writes nothing and raises no event. Declining on the custom screen while
    // consent is false stops here, so the handler that RequestConsent left waiting stays in place.
    if (consent == HasGivenConsent()) return;
    SetHasGivenConsent(consent);
    // The outside services hear of the answer at once, so it is on disk before they do: a kill before
    // the next autosave would otherwise ask the player again.
    if (storeAtOnce && SavedHasGivenConsent) {
        // The value has to be saved before the store is flushed, or the flush would miss it.
        SavedHasGivenConsent->Save();
        engine::PreferenceStore::Current().Flush();
    }
    ConsentStateChangeAction.Invoke(consent);
}

std::string GDPRManager::PrivacyPolicyAddress() {
    auto settings = ZelkResourcesHelper::LoadObject<PrivacySettings>();
    // A missing settings file and an empty address both fall back to the default.
    if (settings && !settings->privacyPolicyAddress.empty()) return settings->privacyPolicyAddress;
    return DefaultPrivacyPolicyAddress;
}

void GDPRManager::ViewTerms() {
    engine::Browser::OpenUrl(PrivacyPolicyAddress());
}

// ---- AppTracking ----

bool AppTracking::HasCompletedAuthRequest() {
    return SavedHasRequestedAuthorization && SavedHasRequestedAuthorization->Value();
}

void AppTracking::SetHasCompletedAuthRequest(bool completed) {
    if (SavedHasRequestedAuthorization) SavedHasRequestedAuthorization->SetValue(completed);
}

void AppTracking::DeclareManagedSaveValues() {
    Save::SaveManager::Declare<AppTracking>("AppTracking")
        .Static("SavedHasRequestedAuthorization", &SavedHasRequestedAuthorization, {TrackingSaveKey, false});
}

void AppTracking::Reset() {
    SavedHasRequestedAuthorization.reset();
    CompletedAuthRequestAction.Clear();
}

// No question is put to the player here: the request is marked as done and its handlers run before
// this returns.
void AppTracking::RequestTrackingAuthorization() {
    SetHasCompletedAuthRequest(true);
    CompletedAuthRequestAction.Invoke();
}

bool AppTracking::TryGetAdvertisingId(std::string& id) {
    // The caller's string is emptied so that no earlier id is taken for a result.
    id.clear();
    return false;
}

// ---- PrivacyManager ----

void PrivacyManager::Initialize() {
    AppTracking::CompletedAuthRequestAction.Add(&PrivacyManager::OnCompletedAppTrackingPermissionRequest);
    GDPRManager::ConsentStateChangeAction.Add(&PrivacyManager::OnGDPRConsentStateChange);
    SceneLoader::LoadedFirstValidSceneAction.Add(&PrivacyManager::OnLoadedFirstValidScene);
}

void PrivacyManager::Reset() {
    PrivacyRequestsCompleteAction.Clear();
    PrivacyStateUpdatedAction.Clear();
    AppTrackingPermissionStateUpdatedAction.Clear();
    TermsAcceptedStateUpdatedAction.Clear();
    toldConsent.reset();
    consentAsked = false;
}

void PrivacyManager::OnStoredConsentReplaced() {
    const bool consent = GDPRManager::HasGivenConsent();
    // toldConsent is empty until the first valid scene, which reads the stored value itself, so an
    // earlier replacement needs nothing here. Later, going from true to false tells the handlers
    // and then asks again; false to true only tells them; false to false tells nobody but shows
    // the question again.
    if (toldConsent && *toldConsent != consent) OnGDPRConsentStateChange(consent);
    if (!consent && toldConsent) RunPrivacyRequests();
}

void PrivacyManager::OnLoadedFirstValidScene() {
    // Recorded before any request runs, as the answer later changes are compared with.
    toldConsent = GDPRManager::HasGivenConsent();
    if (HasCompletedPrivacyRequests()) {
        PrivacyRequestsCompleteAction.Invoke();
        return;
    }
    if (auto settings = ZelkResourcesHelper::LoadObject<PrivacySettings>()) {
        // With this setting nothing starts here, and RunPrivacyRequests has to be called from
        // elsewhere.
        if (settings->ManuallyCallPrivacyRequests()) return;
        // A delay of 0 starts no timer and goes straight on to the requests below.
        if (settings->DelayPrivacyRequests() && settings->Delay() > 0.0f) {
            General::SetTimer::StartTimer(settings->Delay(), &PrivacyManager::RunPrivacyRequests,
                                          "PrivacyRequestsDelayTimer", true, true);
            return;
        }
    }
    RunPrivacyRequests();
}

namespace {
// A handler that removes itself from the list the first time it is told.
template <class List, class... Args>
void Once(List& list, std::function<void()> next) {
    // The handler needs its own token, but Add returns it only after the handler is built. The
    // shared holder starts at 0 and is filled in by the assignment, where the handler then reads
    // it.
    auto token = std::make_shared<engine::CallbackToken>(0);
    *token = list.Add([&list, token, next = std::move(next)](Args...) {
        list.Remove(*token);
        next();
    });
}
}  // namespace

void PrivacyManager::RunPrivacyRequests() {
    if (AppTracking::HasCompletedAuthRequest()) {
        RequestConsent();
        return;
    }
    // The handler must be added first, because the request completes inside the next call; the
    // other way round the consent question would not be reached.
    Once(AppTracking::CompletedAuthRequestAction, &PrivacyManager::RequestConsent);
    AppTracking::RequestTrackingAuthorization();
}

void PrivacyManager::RequestConsent() {
    auto complete = [] {
        // Cleared before the handlers are told, so a new request made from one of them can
        // register its own answer handler.
        consentAsked = false;
        PrivacyRequestsCompleteAction.Invoke();
    };
    if (GDPRManager::HasGivenConsent()) {
        complete();
        return;
    }
    // A question already up keeps its one answer handler; it is shown again all the same.
    if (!consentAsked)
        Once<engine::CallbackList<bool>, bool>(GDPRManager::ConsentStateChangeAction, complete);
    // Set before the question is shown: if an answer came during the call below, setting it
    // afterwards would undo the reset in complete.
    consentAsked = true;
    GDPRManager::RequestGDPRConsent();
}

void PrivacyManager::OnGDPRConsentStateChange(bool consent) {
    // Updated before the events, so a call to OnStoredConsentReplaced from a handler does not tell
    // the same answer twice.
    toldConsent = consent;
    TermsAcceptedStateUpdatedAction.Invoke();
    PrivacyStateUpdatedAction.Invoke();
}

// The terms are untouched by the tracking request, so their event is not raised.
void PrivacyManager::OnCompletedAppTrackingPermissionRequest() {
    AppTrackingPermissionStateUpdatedAction.Invoke();
    PrivacyStateUpdatedAction.Invoke();
}

}  // namespace Zelk::Privacy
