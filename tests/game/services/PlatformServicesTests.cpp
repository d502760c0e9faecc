// The platform services as the game meets them: the consent question on a first start, the order of
// what the outside SDKs hear against the player's answer, the game's own dialog, remote-config
// defaults, the cheat flag and the notification texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Browser.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/OutsideSdks.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "game/save/Clipboard.h"
#include "game/save/SaveManager.h"
#include "game/scene/SceneLoader.h"
#include "game/services/Dialog.h"
#include "game/services/OutsideSdkStartup.h"
#include "game/services/PlatformHelpers.h"
#include "game/services/Privacy.h"
#include "game/services/RemoteConfig.h"
#include "game/startup/GameModule.h"
#include "game/startup/LoadTimeInitializers.h"
#include "game/ui/AppEventBroadcaster.h"
#include "tests/support/ShippedSceneFixture.h"
#include "tests/support/TempFolder.h"

namespace services_test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Zelk::NativeDialog::Dialog;
using Zelk::NativeDialog::NativeDialogEditor;
using Zelk::Privacy::GDPRManager;
using Zelk::Privacy::PrivacyManager;
using Lines = std::vector<std::string>;

// A first start of the shipped game on its board scene, with a store, a browser and SDKs to look into.
class FirstStartTest : public testing_support::ShippedSceneTest<> {
protected:
    bool StartsAsFreshPlayer() const override { return true; }
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings;
        // Read from a field so that a derived fixture can choose the mode, provided it sets the
        // field before the base set-up runs.
        settings.development = development;
        return settings;
    }
    GamePlatform Platform() override {
        GamePlatform platform;
        auto memory = std::make_unique<engine::MemoryPreferenceStore>();
        // The plain pointer is taken before ownership moves into the platform. It serves for
        // looking only and must not be used once the game has released the store; the same holds
        // for the browser below.
        store = memory.get();
        platform.store = std::move(memory);
        auto memoryBrowser = std::make_unique<engine::MemoryBrowser>();
        browser = memoryBrowser.get();
        platform.browser = std::move(memoryBrowser);
        return platform;
    }
    void SetUp() override {
        ShippedSceneTest::SetUp();
        sdk = engine::OutsideSdks::MemorySink();
        for (auto* list :
             {&PrivacyManager::TermsAcceptedStateUpdatedAction, &PrivacyManager::PrivacyStateUpdatedAction,
              &PrivacyManager::PrivacyRequestsCompleteAction,
              &PrivacyManager::AppTrackingPermissionStateUpdatedAction}) {
            // The list's address picks the word, so one loop can subscribe to all four events and
            // the tests can compare their order as plain text.
            const char* name = list == &PrivacyManager::TermsAcceptedStateUpdatedAction ? "terms"
                               : list == &PrivacyManager::PrivacyStateUpdatedAction     ? "privacy"
                               : list == &PrivacyManager::PrivacyRequestsCompleteAction ? "complete"
                                                                                        : "tracking";
            list->Add([this, name] { told.push_back(name); });
        }
    }

    void StartTheGame() { StartScene("Board", 2); }
    // A player's press of the shown button with this text.
    void Press(const std::string& text) {
        // Goes through the real button objects instead of calling the callbacks, so a button that
        // is hidden or has another label cannot be pressed. The assertions and FAIL leave only
        // this helper, so the calling test runs on after a failure here.
        auto* adapter = dynamic_cast<Zelk::NativeDialog::DialogAdapterEditor*>(Dialog::Adapter());
        ASSERT_NE(adapter, nullptr);
        NativeDialogEditor* dialog = adapter->nativeDialogEditor.Get();
        ASSERT_NE(dialog, nullptr);
        for (auto* button : {dialog->okButton.Get(), dialog->noButton.Get(), dialog->neutralButton.Get()}) {
            auto* label = button ? button->GetComponentInChildren<engine::Text>() : nullptr;
            // Inactive buttons are passed over, since a dialog with fewer than three answers still
            // has all three button slots.
            if (button && button->ActiveInHierarchy() && label && label->text == text) {
                button->GetComponent<engine::Button>()->Press();
                return;
            }
        }
        FAIL() << "no button " << text << " is shown";
    }
    std::string ShownTitle() const {
        auto shown = Dialog::Shown();
        return shown ? shown->title : "";
    }

    bool development = false;
    engine::MemoryPreferenceStore* store = nullptr;
    engine::MemoryBrowser* browser = nullptr;
    engine::MemorySdkCallSink* sdk = nullptr;
    Lines told;
};

TEST_F(FirstStartTest, TheTermsAreAskedUntilAcceptedAndViewTermsOpensThePolicyAndAsksAgain) {
    StartTheGame();
    ASSERT_EQ(ShownTitle(), "Welcome");
    auto shown = Dialog::Shown();
    EXPECT_EQ(shown->message, "Before starting please accept our terms of service");
    ASSERT_EQ(shown->buttons.size(), 2u);
    EXPECT_EQ(shown->buttons[0].text, "Accept");
    EXPECT_EQ(shown->buttons[1].text, "View Terms");
    EXPECT_TRUE(Zelk::Privacy::AppTracking::HasCompletedAuthRequest());
    // The tracking request is settled without the player, before the terms are answered.
    // "complete" is still absent, because the open question holds it back.
    EXPECT_EQ(told, (Lines{"tracking", "privacy"}));

    for (int round = 1; round <= 2; ++round) {
        Press("View Terms");
        EXPECT_EQ(ShownTitle(), "") << "the answer reaches the game at the next frame";
        Step();
        // Builds a list of as many equal entries as rounds played, so the second round expects the
        // address twice: each press opens the page exactly once.
        EXPECT_EQ(browser->Opened(), Lines(round, GDPRManager::PrivacyPolicyAddress()));
        EXPECT_EQ(ShownTitle(), "Welcome");
        EXPECT_FALSE(GDPRManager::HasGivenConsent());
    }
    EXPECT_EQ(GDPRManager::PrivacyPolicyAddress(), "https://www.example.com/merge-isle/privacy");

    // The services hear of the answer at once, so it is on disk by then: a kill before the next
    // autosave must not ask again.
    bool storedWhenTold = false;
    // The listener looks at the store while the answer is being announced. A check after the step
    // would also pass if the value were written later in the same frame.
    PrivacyManager::TermsAcceptedStateUpdatedAction.Add([this, &storedWhenTold] {
        storedWhenTold =
            store->GetString("GDPRHasGivenConsentSaveKey") == "true" && !store->HasUnflushedChanges();
    });
    Press("Accept");
    Step();
    EXPECT_TRUE(GDPRManager::HasGivenConsent());
    EXPECT_EQ(ShownTitle(), "");
    // The first two entries are from the start. Accepting adds the other three, with "complete"
    // last, once no question is open.
    EXPECT_EQ(told, (Lines{"tracking", "privacy", "terms", "privacy", "complete"}));
    EXPECT_TRUE(storedWhenTold);
    Zelk::Save::SaveManager::SaveAll();
    EXPECT_EQ(store->GetString("GDPRHasGivenConsentSaveKey"), "true");
    EXPECT_EQ(store->GetString("AppTrackingHasRequestedAuthorization"), "true");

    told.clear();
    GDPRManager::UpdateConsentState(true);
    EXPECT_TRUE(told.empty()) << "an unchanged answer tells nobody";
}

TEST_F(FirstStartTest, NothingOutsideHearsFromTheGameBeforeTheTermsAreAccepted) {
    StartTheGame();
    // A pause and a resume are moments at which an SDK might be started or told something, so they
    // are played while the question is still open.
    engine->PostPause(true);
    engine->PostPause(false);
    Step(3);
    EXPECT_TRUE(sdk->Calls().empty());
    EXPECT_FALSE(Zelk::Tenjin::TenjinManager::IsConnected());

    Press("Accept");
    Step();
    // The order is part of the check: each SDK is started before it receives its consent settings.
    // Accepting is what triggers all six calls.
    EXPECT_EQ(sdk->Lines(),
              (Lines{"attribution connect", "attribution optIn", "social init",
                     "social setAdvertiserIDCollectionEnabled true",
                     "social setAdvertiserTrackingEnabled true", "social setAutoLogAppEventsEnabled true"}));
    EXPECT_EQ(sdk->Calls()[0]["appKey"], "") << "the shipped settings keep the key empty";

    // A withdrawn answer turns everything off again.
    sdk->Clear();
    // Called directly, with no step after it, so the SDKs must hear of the withdrawal within the
    // call. Nothing is connected or initialised again.
    GDPRManager::UpdateConsentState(false);
    EXPECT_EQ(sdk->Lines(), (Lines{"attribution optOut", "social setAdvertiserIDCollectionEnabled false",
                                   "social setAdvertiserTrackingEnabled false",
                                   "social setAutoLogAppEventsEnabled false"}));
}

// A later start of a player who accepted before: nothing is asked, and both SDKs start with the scene.
class ReturningPlayerTest : public FirstStartTest {
protected:
    void SetUp() override {
        FirstStartTest::SetUp();
        // The store is created during the base set-up, so the earlier answers can be written only
        // after it.
        store->SetString("GDPRHasGivenConsentSaveKey", "true");
        store->SetString("AppTrackingHasRequestedAuthorization", "true");
        // The values were read at program start; they read again from the store as at the next one.
        for (const char* key : {"GDPRHasGivenConsentSaveKey", "AppTrackingHasRequestedAuthorization"})
            Zelk::Save::SaveManager::ManagedSaveValueInstanceLookup().at(key)->Load();
    }
};

TEST_F(ReturningPlayerTest, NothingIsAskedAndBothSdksStartWithTheFirstScene) {
    StartTheGame();
    EXPECT_EQ(ShownTitle(), "");
    // Neither stored answer changes, so no change event is raised; the services learn only that
    // the requests are complete.
    EXPECT_EQ(told, (Lines{"complete"}));
    // Unlike a first acceptance, the attribution connect comes last here and no optIn follows,
    // since the player gave no new answer.
    EXPECT_EQ(sdk->Lines(), (Lines{"social init", "social setAdvertiserIDCollectionEnabled true",
                                   "social setAdvertiserTrackingEnabled true",
                                   "social setAutoLogAppEventsEnabled true", "attribution connect"}));
    EXPECT_TRUE(Zelk::Tenjin::TenjinManager::IsConnected());
}

TEST_F(FirstStartTest, TheDialogShowsOnlyTheButtonsItIsGivenAndASecondOneReplacesTheFirst) {
    StartTheGame();
    int pressed = 0;
    // Opens over the Welcome question, which is replaced and not queued: once the later dialog is
    // answered, no title is left to show.
    Dialog::OpenDialog("One", "Only one button", "OK");
    auto shown = Dialog::Shown();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->buttons.size(), 1u);
    EXPECT_EQ(shown->buttons[0].text, "OK");

    // The weights 1, 10 and 100 make the sum tell which callbacks ran and how often. A final 100
    // means the third ran once and the others not at all.
    Dialog::OpenDialog(
        "Three", "All of them", "Yes", [&] { pressed += 1; }, "No", [&] { pressed += 10; }, "Later",
        [&] { pressed += 100; });
    shown = Dialog::Shown();
    ASSERT_EQ(shown->title, "Three");
    ASSERT_EQ(shown->buttons.size(), 3u);
    EXPECT_EQ(shown->buttons[2].text, "Later");
    // The buttons lie apart on the screen, inside it.
    for (const auto& button : shown->buttons) {
        EXPECT_GT(button.rect.width, 0.0f);
        EXPECT_GE(button.rect.x, 0.0f);
        EXPECT_LE(button.rect.XMax(), 540.0f);
    }
    // The right edge of the second button may touch the left edge of the third but not pass it, or
    // a press could hit both.
    EXPECT_LE(shown->buttons[1].rect.XMax(), shown->buttons[2].rect.XMin());
    Press("Later");
    Step();
    EXPECT_EQ(pressed, 100);
    EXPECT_EQ(ShownTitle(), "") << "a button closes the dialog";

    Dialog::DisplayGenericSomethingWentWrongCheckInternetDialog();
    EXPECT_EQ(ShownTitle(), "Oops!");
    Press("OK");
    Step();
    EXPECT_EQ(ShownTitle(), "");
}

TEST_F(FirstStartTest, EscapeAnswersADialogAsItsCancelButtonWouldAndLeavesOneWithoutItUp) {
    StartTheGame();
    // Press and release each get a frame of their own, so the key is seen going down and is up
    // again before the next use. The second step also gives the answer time to reach the game.
    auto escape = [this] {
        engine::InputFeed::PressKey(engine::KeyCode::Escape);
        Step();
        engine::InputFeed::ReleaseKey(engine::KeyCode::Escape);
        Step();
    };
    ASSERT_EQ(ShownTitle(), "Welcome");
    escape();
    EXPECT_EQ(ShownTitle(), "Welcome") << "the terms have no cancel: the question stays";
    EXPECT_TRUE(browser->Opened().empty()) << "Escape is not View Terms";
    EXPECT_FALSE(GDPRManager::HasGivenConsent());

    int pressed = 0;
    // Cancel stands second here, as View Terms does in the Welcome question that Escape left
    // alone. So the place in the list does not decide what Escape answers.
    Dialog::OpenDialog(
        "Overwrite?", "A save state has that name", "Overwrite", [&] { pressed += 1; }, "Cancel",
        [&] { pressed += 10; }, "Later", [&] { pressed += 100; });
    escape();
    EXPECT_EQ(pressed, 10) << "Escape is the cancel button";
    EXPECT_EQ(ShownTitle(), "");
}

TEST_F(FirstStartTest, ADialogAnswerReachesTheGameOnItsMainThreadAtTheNextFrame) {
    StartTheGame();
    int ran = 0;
    Dialog::OpenDialog("Ask", "Ready?", "Go", [&] { ++ran; });
    Press("Go");
    // The press only queues the answer. Code after a press must step a frame before it relies on
    // the callback's effects.
    EXPECT_EQ(ran, 0);
    Step();
    EXPECT_EQ(ran, 1);
    // Further frames must not run the callback again, so a delivered answer has to leave the
    // queue.
    Step(3);
    EXPECT_EQ(ran, 1);
}

TEST_F(FirstStartTest, CopyingATextPutsItOnTheClipboardAndSaysSoAndAnAddressOpensInTheBrowser) {
    StartTheGame();
    // Answers the Welcome question first, so the dialog looked at later can only come from the
    // copy.
    Press("Accept");
    Step();
    auto memory = std::make_unique<Zelk::Helper::MemoryClipboard>();
    // Kept for reading, because Set takes over the clipboard. It stays valid only until another
    // clipboard is set.
    auto* clipboard = memory.get();
    Zelk::Helper::Clipboard::Set(std::move(memory));
    auto* object = engine::GameObject::Create("Share");
    auto* text = object->AddComponent<engine::Text>();
    text->text = "MERGE-1234";
    auto* copy = object->AddComponent<::CopyTextToClipboard>();
    copy->textComponent = text;
    copy->OnRequestCopyToClipboard();
    // Read without a step in between: the text is copied within the request itself, not at the
    // next frame.
    EXPECT_EQ(clipboard->Text(), "MERGE-1234");
    auto shown = Dialog::Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "Copy To Clipboard");
    EXPECT_EQ(shown->message, "Text copied to clipboard");
    ASSERT_EQ(shown->buttons.size(), 1u);
    EXPECT_EQ(shown->buttons[0].text, "OK");

    auto* link = object->AddComponent<Zelk::General::OpenWebAddress>();
    link->webAddress = "https://www.example.com/merge-isle/help";
    link->Open();
    EXPECT_EQ(browser->Opened(), Lines{"https://www.example.com/merge-isle/help"});
}

class DevelopmentDialogTest : public FirstStartTest {
protected:
    void SetUp() override {
        // Must come before the base set-up, since the settings that carry this flag to the engine
        // are asked for during it.
        development = true;
        FirstStartTest::SetUp();
    }
};

TEST_F(DevelopmentDialogTest, TheTestersDialogRunsItsActionAsTheButtonIsPressed) {
    StartTheGame();
    // Both casts are needed to pin down the adapter: the first would also succeed for any class
    // derived from DialogAdapterEditor.
    EXPECT_NE(dynamic_cast<Zelk::NativeDialog::DialogAdapterEditor*>(Dialog::Adapter()), nullptr);
    EXPECT_EQ(dynamic_cast<Zelk::NativeDialog::DialogAdapterDesktop*>(Dialog::Adapter()), nullptr);
    Press("Accept");
    // No step stands between the press and this check. Here the answer runs inside the press,
    // where the ordinary dialog holds it until the next frame.
    EXPECT_TRUE(GDPRManager::HasGivenConsent());
}

// A consent screen of the game's own in the scene, in place of the dialog.
class TermsScreen : public engine::Behaviour, public Zelk::Privacy::IGDPRConsent {
public:
    // Static, so a test can reach the callbacks without finding the component that received them.
    // They outlive the component, which is why the fixture clears the answer before each test.
    static inline std::function<void(bool)> answer;
    static inline std::function<void()> viewTerms;
    // Only stores the callbacks. The question stays open until the test calls one of them, as it
    // would with a player who takes time to decide.
    void DisplayConsentScreen(std::function<void(bool)> onConsentGiven,
                              std::function<void()> onRequestViewTerms) override {
        answer = std::move(onConsentGiven);
        viewTerms = std::move(onRequestViewTerms);
    }
};

class CustomConsentTest : public FirstStartTest {
protected:
    void SetUp() override {
        FirstStartTest::SetUp();
        registry->Class<TermsScreen>("TermsScreen")
            .Base<engine::Behaviour>()
            .Implements<Zelk::Privacy::IGDPRConsent>();
        // Run again because the class was registered after the normal start. Only now can the
        // manager learn that a consent screen exists and switch UseNativeConsentDialogue off.
        GDPRManager::Initialize();
        TermsScreen::answer = nullptr;
    }
};

TEST_F(CustomConsentTest, AGameOwnScreenIsAskedInsteadOfTheDialogAndItsAnswerCompletesTheRequests) {
    EXPECT_FALSE(GDPRManager::UseNativeConsentDialogue);
    // The scene holds nothing but the consent screen, so the manager has to find it there by its
    // interface.
    engine::SceneManager::RegisterScene("Scenes/Terms", [](const std::string&) {
        engine::GameObject::Create("Terms")->AddComponent<TermsScreen>();
        return true;
    });
    engine::SceneManager::LoadScene("Terms");
    engine->FinishFrame();
    Step(2);
    EXPECT_EQ(ShownTitle(), "");
    ASSERT_TRUE(TermsScreen::answer);
    TermsScreen::viewTerms();
    EXPECT_EQ(browser->Opened().size(), 1u);
    // Calls the stored callback directly, so consent holds at once without a frame. The events
    // that follow match those of the built-in dialog, so listeners need not know which screen
    // asked.
    TermsScreen::answer(true);
    EXPECT_TRUE(GDPRManager::HasGivenConsent());
    EXPECT_EQ(told, (Lines{"tracking", "privacy", "terms", "privacy", "complete"}));
}

// The privacy settings, from a resources folder of their own.
class PrivacySettingsTest : public testing_support::GameTest {
protected:
    bool StartsAsFreshPlayer() const override { return true; }
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings;
        settings.resourcesPath = resources.path;
        return settings;
    }
    // Removes the folder first, so no case can read the settings of the one before. Empty text
    // leaves the folder without a settings file.
    void Write(const std::string& settings) {
        std::filesystem::remove_all(resources.path / "Zelk");
        if (settings.empty()) return;
        std::filesystem::create_directories(resources.path / "Zelk");
        std::ofstream(resources.path / "Zelk" / "PrivacySettings.json") << settings;
    }
    testing_support::TempFolder resources{"merge-isle-privacy"};
};

TEST_F(PrivacySettingsTest, TheRequestsRunAtOnceAfterTheirDelayOrNotAtAllWhenTheGameCallsThem) {
    struct Case {
        const char* settings;
        int framesBefore;  // frames of 1/60 s after the first scene with the tracking request not yet made
    };
    // The delay counts only while delayPrivacyRequests is true: the third case sets 2 seconds with
    // the switch off and still expects no wait. Half a second at 60 frames a second gives 30, and
    // -1 marks the case in which nothing may run by itself.
    const Case cases[] = {
        {"", 0},
        {R"({"type": "PrivacySettings", "delayPrivacyRequests": true, "delay": 0})", 0},
        {R"({"type": "PrivacySettings", "delayPrivacyRequests": false, "delay": 2})", 0},
        {R"({"type": "PrivacySettings", "delayPrivacyRequests": true, "delay": 0.5})", 30},
        {R"({"type": "PrivacySettings", "manuallyCallPrivacyRequests": true})", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // The framework has already run SetUp once, so each case first ends the running engine,
        // then writes its settings, then starts afresh to read them. The last SetUp is matched by
        // the framework's own TearDown.
        TearDown();
        Write(c.settings);
        SetUp();
        LogCapture quiet;  // this folder holds no dialog template: the question itself is not shown
        Zelk::SceneLoader::LoadedFirstValidSceneAction.Invoke();
        int frames = 0;
        // The limit of 120 frames is two seconds, four times the longest delay expected. It also
        // ends the wait in the manual case, where the request does not come by itself.
        while (!Zelk::Privacy::AppTracking::HasCompletedAuthRequest() && frames < 120) {
            Step();
            ++frames;
        }
        if (c.framesBefore < 0) {
            EXPECT_FALSE(Zelk::Privacy::AppTracking::HasCompletedAuthRequest());
            PrivacyManager::RunPrivacyRequests();
            EXPECT_TRUE(Zelk::Privacy::AppTracking::HasCompletedAuthRequest());
        } else {
            // One frame of leeway, because rounding in a sum of sixtieths decides whether half a
            // second is reached at frame 30 or a frame beside it.
            EXPECT_NEAR(frames, c.framesBefore, 1);
        }
    }
}

// Remote-config components on a bare engine.
class RemoteConfigTest : public testing_support::GameTest {};

TEST_F(RemoteConfigTest, TheDefaultIsDeliveredWhenAskedAndEachMatchingConditionFiresInOrder) {
    auto* object = engine::GameObject::Create("Config");
    auto* number = object->AddComponent<Zelk::RemoteConfig::RemoteConfigFloatComponent>();
    number->key = "spawnPeriod";
    number->defaultValue = 0.5f;
    Lines fired;
    number->onValueSet.AddListener([&](float value) { fired.push_back("value " + std::to_string(value)); });
    // 0.50001 lies close to the default but must not match. The third value matches again, which
    // shows that the search goes on after both a hit and a miss.
    for (float check : {0.5f, 0.50001f, 0.5f}) {
        Zelk::RemoteConfig::ConditionalConfig<float> condition;
        condition.checkValue = check;
        // Taken before the condition is appended, so the size is the index it will have: 0, 1,
        // then 2.
        const std::size_t index = number->conditionalConfigurations.size();
        condition.onValueSelected.AddListener(
            [&fired, index] { fired.push_back("condition " + std::to_string(index)); });
        number->conditionalConfigurations.push_back(std::move(condition));
    }
    number->OnSceneChange();
    EXPECT_EQ(fired, (Lines{"value 0.500000", "condition 0", "condition 2"}));

    fired.clear();
    // With this off, a scene change delivers nothing, neither the default nor its conditions.
    number->callIfNotConfigured = false;
    number->OnSceneChange();
    EXPECT_TRUE(fired.empty());
    // An obtained value is delivered even so; one of another kind is not.
    number->SetValue(std::any(0.5f), true);
    // The text "0.5" is not converted to a number. The list below holds a single round of calls,
    // which came from the float before it.
    number->SetValue(std::any(std::string("0.5")), true);
    EXPECT_EQ(fired, (Lines{"value 0.500000", "condition 0", "condition 2"}));

    auto* text = object->AddComponent<Zelk::RemoteConfig::RemoteConfigStringComponent>();
    text->defaultValue = "blue";
    Zelk::RemoteConfig::ConditionalConfig<std::string> blue;
    // Joined at run time, so the text does not share its storage with the default "blue" and a
    // comparison of addresses would fail.
    blue.checkValue = std::string("bl") + "ue";
    int blues = 0;
    blue.onValueSelected.AddListener([&] { ++blues; });
    text->conditionalConfigurations.push_back(std::move(blue));
    text->OnSceneChange();
    EXPECT_EQ(blues, 1) << "texts compare by content";
}

class ServiceRecordsTest : public testing_support::GameTest {};

class Recorder final : public Zelk::CheatDetection::CheatListener {
public:
    // Static because the manager creates the listener from the registered class, and the test
    // holds no instance to ask.
    static inline Lines heard;

protected:
    void OnUpdatePlayerCheaterState(bool isCheater) override {
        heard.push_back(isCheater ? "cheater" : "fair");
    }
    void OnCheatDetected(const Zelk::CheatDetection::CheatInfo& info) override {
        heard.push_back("detected " + info.CheatBasicDescription());
    }
};

TEST_F(ServiceRecordsTest, ACheatReportSetsTheStoredFlagAndTellsEachListenerInOrder) {
    using Zelk::CheatDetection::CheatDetectionManager;
    using Zelk::CheatDetection::CheatInfo;
    // Reported while no listener exists yet: the flag must be set even when there is nobody to
    // tell.
    CheatDetectionManager::ReportCheatDetected(CheatInfo("clock", "moved back"));
    EXPECT_TRUE(CheatDetectionManager::IsCheater());

    // The class has to be registered before the first-scene event, since that is when the manager
    // makes its listeners. The count of one below confirms it.
    registry->Class<Recorder>("Recorder").Base<Zelk::CheatDetection::CheatListener>();
    Recorder::heard.clear();
    Zelk::SceneLoader::LoadedFirstValidSceneAction.Invoke();
    ASSERT_EQ(CheatDetectionManager::CheatListeners.size(), 1u);
    CheatDetectionManager::ReportCheatDetected(CheatInfo("speed", "too fast"));
    // The list was last cleared before the scene event, so it covers what the listener hears from
    // its creation on, not just the second report.
    EXPECT_EQ(Recorder::heard, (Lines{"cheater", "detected speed", "cheater"}));
}

TEST_F(ServiceRecordsTest, NotificationTextsComeFromTheListOrTheirJsonAndAreEmptyWhenThereAreNone) {
    Zelk::LocalNotifications::LocalNotificationText texts;
    EXPECT_EQ(texts.GetText(), "");
    // With a single text in the list, the result is the same whichever entry GetText picks.
    texts.SetTexts({"Come back!"});
    EXPECT_EQ(texts.GetText(), "Come back!");
    // The switch replaces the list and does not add to it: "Come back!" is still set but is absent
    // from the result.
    texts.useJson = true;
    texts.jsonTextAsset = std::make_shared<engine::TextAsset>(R"({"notificationTexts":["A","B"]})");
    EXPECT_EQ(texts.AllTexts(), (Lines{"A", "B"}));
    // Unreadable JSON gives no texts at all. It neither throws nor falls back to the list set
    // earlier.
    texts.jsonTextAsset = std::make_shared<engine::TextAsset>("{broken");
    EXPECT_TRUE(texts.AllTexts().empty());
    EXPECT_EQ(texts.GetText(), "");
}

TEST(TenjinSettingsTest, UsingTheSdkWithoutItsSettingsRaisesTheError) {
    // Declared before the engine, so the folder outlives the engine that reads from it.
    testing_support::TempFolder empty;
    engine::EngineSettings settings;
    settings.resourcesPath = empty.path;
    engine::Engine engine(settings);
    try {
        Zelk::Tenjin::TenjinManager::TenjinInstance();
        FAIL() << "no error";
    } catch (const Zelk::Tenjin::TenjinSettingsMissing& error) {
        // The exact text is compared because it tells a developer how to put the problem right.
        EXPECT_STREQ(error.what(), "No TenjinSettings found. Create settings through the Zelk menu");
    }
    // This test uses no fixture, so it has to reset the statics itself or leave its state to the
    // next test. The local variable does not get in the way: a name before :: is looked up only
    // among namespaces and types.
    engine::StaticResets::RunAll();
}

}  // namespace
}  // namespace services_test
