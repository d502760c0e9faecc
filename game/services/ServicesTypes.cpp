/*
 * Makes the platform services known to the rest of the program by name. One call enters their
 * classes, interface and enum in the type registry, with the fields and operations that data can
 * reach, then declares the managers' save values and lists the functions that return static state
 * to its start. The registry belongs to the caller, while the save values and resets go to static,
 * process-wide places. The four remote-config components share one template helper, since they
 * differ only in value type and names.
 */
#include "game/services/ServicesTypes.h"

#include "engine/core/StaticReset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/services/Dialog.h"
#include "game/services/NativeDialogEditor.h"
#include "game/services/OutsideSdkStartup.h"
#include "game/services/PlatformHelpers.h"
#include "game/services/Privacy.h"
#include "game/services/RemoteConfig.h"

namespace Zelk::Services {

namespace {

// Registers a component together with its condition type, which needs a name of its own for each T
// because ConditionalConfig is a single template. Neither template argument can be deduced from
// the parameters, so callers spell out both, and T has to be the value type the component was
// built on or the condition registered is not the one its list holds.
template <class Component, class T>
void RegisterRemoteConfig(engine::TypeRegistry& registry, const char* name, const char* conditionName) {
    // The condition goes in ahead of the component whose conditionalConfigurations list is made of
    // it.
    registry.Class<RemoteConfig::ConditionalConfig<T>>(conditionName)
        .Field("checkValue", &RemoteConfig::ConditionalConfig<T>::checkValue)
        .Field("onValueSelected", &RemoteConfig::ConditionalConfig<T>::onValueSelected);
    // The fields work together in OnSceneChange. With an int defaultValue of 3 and the
    // defaults-only source, nothing is obtained, so 3 is delivered only if callIfNotConfigured is
    // true: onValueSet receives it first, then each condition whose checkValue is 3 fires. The
    // word "template" before Base is required because the builder's type depends on Component.
    registry.Class<Component>(name)
        .template Base<engine::Behaviour>()
        .Field("key", &Component::key)
        .Field("defaultValue", &Component::defaultValue)
        .Field("callIfNotConfigured", &Component::callIfNotConfigured)
        .Field("onValueSet", &Component::onValueSet)
        .Field("conditionalConfigurations", &Component::conditionalConfigurations)
        .Operation("OnSceneChange", &Component::OnSceneChange);
}

}  // namespace

// A second call repeats the save-value declarations and the reset registrations even when it is
// given a fresh registry, as those do not live in the registry.
void RegisterServicesTypes(engine::TypeRegistry& registry) {
    using namespace NativeDialog;
    registry.Class<DialogAdapter>("DialogAdapter").Abstract();
    // In the order the dialog's initializer tries them.
    registry.Class<DialogAdapterEditor>("DialogAdapterEditor").Base<DialogAdapter>();
    // Based on the editor adapter rather than directly on DialogAdapter, so it counts as both.
    registry.Class<DialogAdapterDesktop>("DialogAdapterDesktop").Base<DialogAdapterEditor>();
    // The button handlers are registered as operations, which lets a hook set up in data reach
    // them by name, as with OnSceneChange of the remote-config components.
    registry.Class<NativeDialogEditor>("NativeDialogEditor")
        .Base<engine::Behaviour>()
        .Field("dialogObject", &NativeDialogEditor::dialogObject)
        .Field("textTitle", &NativeDialogEditor::textTitle)
        .Field("textMessage", &NativeDialogEditor::textMessage)
        .Field("textOk", &NativeDialogEditor::textOk)
        .Field("textNo", &NativeDialogEditor::textNo)
        .Field("textNeutral", &NativeDialogEditor::textNeutral)
        .Field("okButton", &NativeDialogEditor::okButton)
        .Field("noButton", &NativeDialogEditor::noButton)
        .Field("neutralButton", &NativeDialogEditor::neutralButton)
        .Operation("OnOkButtonPressed", &NativeDialogEditor::OnOkButtonPressed)
        .Operation("OnNoButtonPressed", &NativeDialogEditor::OnNoButtonPressed)
        .Operation("OnNeutralButtonPressed", &NativeDialogEditor::OnNeutralButtonPressed)
        .Operation("OnCancel", &NativeDialogEditor::OnCancel);

    registry.Class<::CopyTextToClipboard>("CopyTextToClipboard")
        .Base<engine::Behaviour>()
        .Field("textComponent", &::CopyTextToClipboard::textComponent)
        .Operation("OnRequestCopyToClipboard", &::CopyTextToClipboard::OnRequestCopyToClipboard);
    registry.Class<General::OpenWebAddress>("OpenWebAddress")
        .Base<engine::Behaviour>()
        .Field("webAddress", &General::OpenWebAddress::webAddress)
        .Operation("Open", &General::OpenWebAddress::Open);

    // Registered as an interface so that implementing classes can be found through it.
    // GDPRManager::Initialize stays with the native dialog unless there is one, and this function
    // registers none.
    registry.Interface<Privacy::IGDPRConsent>("IGDPRConsent");
    // The quoted names are the ones data is matched against. They repeat the member names, but
    // nothing ties the two together, so renaming a member leaves the data readable only while its
    // string stays as it is.
    registry.Class<Privacy::PrivacySettings>("PrivacySettings")
        .Base<engine::DataObject>()
        .Field("manuallyCallPrivacyRequests", &Privacy::PrivacySettings::manuallyCallPrivacyRequests)
        .Field("delayPrivacyRequests", &Privacy::PrivacySettings::delayPrivacyRequests)
        .Field("delay", &Privacy::PrivacySettings::delay)
        .Field("privacyPolicyAddress", &Privacy::PrivacySettings::privacyPolicyAddress);
    registry.Class<Tenjin::TenjinSettings>("TenjinSettings")
        .Base<engine::DataObject>()
        .Field("tenjinKey", &Tenjin::TenjinSettings::tenjinKey);
    registry.Class<CheatDetection::CheatListener>("CheatListener").Abstract();

    using namespace LocalNotifications;
    registry.Class<LocalNotificationScheduleTimeBlackout>("LocalNotificationScheduleTimeBlackout")
        .Field("blackoutEnabled", &LocalNotificationScheduleTimeBlackout::blackoutEnabled)
        .Field("startHour", &LocalNotificationScheduleTimeBlackout::startHour)
        .Field("blackoutHoursFromStartHour",
               &LocalNotificationScheduleTimeBlackout::blackoutHoursFromStartHour);
    registry.Class<LocalNotificationTextCollection>("LocalNotificationTextCollection")
        .Field("notificationTexts", &LocalNotificationTextCollection::notificationTexts);
    registry.Class<LocalNotificationText>("LocalNotificationText")
        .Field("useJson", &LocalNotificationText::useJson)
        .Field("jsonTextAsset", &LocalNotificationText::jsonTextAsset)
        .Field("texts", &LocalNotificationText::texts);
    // Each enumerator is paired with its name by hand; one added to PermissionState is unknown to
    // the registry until it is listed here too.
    registry.Enum<PermissionState>("PermissionState", {{"Unknown", PermissionState::Unknown},
                                                       {"WaitingToAsk", PermissionState::WaitingToAsk},
                                                       {"Enabled", PermissionState::Enabled},
                                                       {"Disabled", PermissionState::Disabled}});

    // The condition names follow the aliases inside the components, such as BoolCondition, not the
    // name of the C++ template behind them.
    RegisterRemoteConfig<RemoteConfig::RemoteConfigBoolComponent, bool>(registry, "RemoteConfigBoolComponent",
                                                                        "BoolCondition");
    RegisterRemoteConfig<RemoteConfig::RemoteConfigFloatComponent, float>(
        registry, "RemoteConfigFloatComponent", "FloatCondition");
    RegisterRemoteConfig<RemoteConfig::RemoteConfigIntComponent, int>(registry, "RemoteConfigIntComponent",
                                                                      "IntCondition");
    RegisterRemoteConfig<RemoteConfig::RemoteConfigStringComponent, std::string>(
        registry, "RemoteConfigStringComponent", "StringCondition");

    // In the order of the save format's key list.
    Privacy::AppTracking::DeclareManagedSaveValues();
    Privacy::GDPRManager::DeclareManagedSaveValues();
    CheatDetection::CheatDetectionManager::DeclareManagedSaveValues();

    // The managers' state and the chosen sources go back to their start-up state with the other static
    // managers'.
    engine::StaticResets::Register("Zelk::Privacy::GDPRManager", &Privacy::GDPRManager::Reset);
    // Only the function's address is handed over, so registering resets nothing by itself.
    engine::StaticResets::Register("Zelk::Privacy::AppTracking", &Privacy::AppTracking::Reset);
    // Has an entry of its own because it holds state apart from the two managers it runs: the
    // consent last told to the outside services and whether a question is still up.
    engine::StaticResets::Register("Zelk::Privacy::PrivacyManager", &Privacy::PrivacyManager::Reset);
    engine::StaticResets::Register("Zelk::Tenjin::TenjinManager", &Tenjin::TenjinManager::Reset);
    engine::StaticResets::Register("Zelk::Facebook::FacebookManager", &Facebook::FacebookManager::Reset);
    engine::StaticResets::Register("Zelk::CheatDetection::CheatDetectionManager",
                                   &CheatDetection::CheatDetectionManager::Reset);
    engine::StaticResets::Register("Zelk::NativeDialog::Dialog", &NativeDialog::Dialog::Reset);
    // The source has no Reset of its own, so a lambda supplies the argument: Set(nullptr) empties
    // the slot, and the next Current() builds a new DefaultsOnlySource.
    engine::StaticResets::Register("Zelk::RemoteConfig::RemoteConfigSource",
                                   [] { RemoteConfig::RemoteConfigSource::Set(nullptr); });
}

}  // namespace Zelk::Services
