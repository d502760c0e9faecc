// Save states: snapshots of every managed value written as files and read back, the shipped ones, the
// name rules, damaged snapshots, and the game reset behind them.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/OutsideSdks.h"
#include "engine/ui/Button.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/presentation/AudioManager.h"
#include "game/save/SaveManager.h"
#include "game/save/states/ResetGameHandler.h"
#include "game/save/states/SaveStateManager.h"
#include "game/scene/LoadingScreen.h"
#include "game/scene/SceneLoader.h"
#include "game/scene/UiController.h"
#include "game/services/Dialog.h"
#include "game/services/Privacy.h"
#include "tests/game/save/SaveTestTypes.h"
#include "tests/support/ShippedSceneFixture.h"
#include "tests/support/TempFolder.h"

namespace save_state_test {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using Zelk::Save::ResetGameDisplayOptions;
using Zelk::Save::ResetGameHandler;
using Zelk::Save::SaveManager;
using Zelk::Save::SaveState;
using Zelk::Save::SaveStateInfo;
using Zelk::Save::SaveStateManager;
using Zelk::Serialization::Serializer;
using Source = SaveStateInfo::Source;

// A file that cannot be opened reads as an empty string. Binary mode keeps every byte, so
// comparisons with an earlier reading are exact.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier content. The stream is a temporary, so the file is closed and complete when
// the statement ends.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The shipped game on its board scene, with its data folder in a fresh temporary folder.
class SaveStateTest : public testing_support::ShippedSceneTest<save_test::SaveTest> {
protected:
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings;
        settings.persistentDataPath = data.path;
        return settings;
    }
    void SetUp() override {
        ShippedSceneTest::SetUp();
        loadsRequested = 0;
        Zelk::SceneLoader::BeforeSceneLoadAction.Add([this] { ++loadsRequested; });
        StartScene("Board");
        // Starting the board may itself pass through the scene loader, so the count starts again
        // here and tests see only the loads they cause.
        loadsRequested = 0;
    }

    // Gives a managed value this stored form, as a restore does.
    static void Put(const std::string& key, const std::string& text) {
        // Both calls are needed, in this order: Save with text reaches only the store, and Load
        // then brings it into the held value. A key that is not managed makes at throw.
        auto& value = *SaveManager::ManagedSaveValueInstanceLookup().at(key);
        value.Save(text);
        value.Load();
    }
    // Takes a whole snapshot in memory and serializes one entry of it. An entry serialized by
    // itself has no type tag, so the result compares directly with stored text. It shows what the
    // value holds, which may differ from what Stored returns.
    static std::string Held(const std::string& key) {
        return Serializer::Serialize(SaveStateManager::GetCurrentSaveState().saveStateEntries.at(key));
    }
    fs::path Folder() const { return SaveStateManager::AbsoluteStreamingAssetsFileDirectory(); }
    fs::path FileOf(const std::string& name) const { return Folder() / (name + ".txt"); }
    static SaveStateInfo Gameplay(const std::string& name) {
        return SaveStateInfo(name, Source::DuringGameplaySave);
    }

    // A member is built before SetUp runs, so Settings can already read the folder's path.
    testing_support::TempFolder data{"merge-isle-states"};
    int loadsRequested = 0;
};

TEST_F(SaveStateTest, ASnapshotIsOneLineOfCompactTaggedJsonInTheManagedOrder) {
    Put("MergeItemInfosSaveKey", R"([{"level":1,"type":1,"slotId":3}])");
    Put("PlayerStatTimePlayedSaveKey", "1.5");
    Put("IdleDateTimeSaveKey", R"({"year":2024,"month":5,"day":1,"hour":13,"minute":2,"second":59})");
    Put("IsCheaterSaveKey", "true");
    SaveStateManager::SaveCurrentState(Gameplay("shape"));

    const std::string text = ReadFile(FileOf("shape"));
    // Lists and scalars are wrapped in $type and $content, while a record such as the date carries
    // $type beside its own fields. The entries do not follow the order of the Put calls above, and
    // values that were not put appear as well, so a change to the set of managed values changes
    // this text.
    EXPECT_EQ(
        text,
        R"({"saveStateEntries":{)"
        R"("MergeItemInfosSaveKey":{"$type":"List<MergeItemInfo>","$content":[{"level":1,"type":1,"slotId":3}]},)"
        R"("PlayerStatTimePlayedSaveKey":{"$type":"double","$content":1.5},)"
        R"("IdleDateTimeSaveKey":{"$type":"SerializableDateTime","year":2024,"month":5,"day":1,"hour":13,"minute":2,"second":59},)"
        R"("OfflineTimerManagerTimerInfos":{"$type":"List<SaveOfflineTimerInfo>","$content":[]},)"
        R"("AppTrackingHasRequestedAuthorization":{"$type":"bool","$content":true},)"
        R"("GDPRHasGivenConsentSaveKey":{"$type":"bool","$content":true},)"
        R"("IsCheaterSaveKey":{"$type":"bool","$content":true},)"
        R"("SettingsMusicOffSaveKey":{"$type":"bool","$content":false},)"
        R"("SettingsSoundOffSaveKey":{"$type":"bool","$content":false},)"
        R"("IslandFirstHintSeenSaveKey":{"$type":"bool","$content":false}}})"
        "\n");
    // UTF-8 without a byte-order mark; the single line break is the last byte.
    ASSERT_FALSE(text.empty());
    // 0xEF is the first byte of the UTF-8 mark. The cast matters where char is signed, since the
    // byte would then compare as a negative number.
    EXPECT_NE(static_cast<unsigned char>(text[0]), 0xEF);
    // The first line break found is also the last byte, so there can be no other.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    // No temporary file stays behind, and the listing shows the new snapshot after the shipped one.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
    EXPECT_EQ(SaveStateManager::GetSaveStateInfos(),
              (std::vector<SaveStateInfo>{{"MergeReady", Source::EditorAsset}, Gameplay("shape")}));
}

// A stored form for each kind a save value holds, built from the kind's tag.
std::string Sample(const std::string& kind) {
    // Cuts the inner tag out of an outer one by dropping the first open characters and the closing
    // bracket. For "List<int>" with open 5, the length is 9 and substr(5, 3) gives "int".
    auto inside = [&](std::size_t open) { return kind.substr(open, kind.size() - open - 1); };
    if (kind == "bool") return "true";
    if (kind == "int") return "-42";
    if (kind == "float") return "0.1";
    // Far below what a float can hold, so the number would turn into zero if a double passed
    // through a float on the way.
    if (kind == "double") return "2.5e-300";
    // Holds a letter outside ASCII, an escaped line break and escaped quotes, so both the encoding
    // and the escaping must survive.
    if (kind == "string") return R"("tä\n\"x\"")";
    if (kind == "Vector2") return R"({"x":1.5,"y":-2.0})";
    if (kind == "Vector3") return R"({"x":1.0,"y":2.0,"z":3.25})";
    if (kind == "SerializableDateTime")
        return R"({"year":2024,"month":2,"day":29,"hour":23,"minute":59,"second":58})";
    if (kind == "MergeItemInfo") return R"({"level":2,"type":5,"slotId":61})";
    if (kind == "SaveOfflineTimerInfo")
        return R"({"timerKey":"AutoMergeOfflineTimerKey","duration":60.0,"timeRemaining":12.5})";
    if (kind == "DailyRewardState")
        return R"({"collectStreak":3,"nextClaimDate":{"year":2024,"month":6,"day":2,"hour":0,"minute":0,"second":0}})";
    if (kind == "VariantIdCollection") return R"({"collection":["10","9"]})";
    // The records of the save layer's own tests.
    if (kind == "ItemInfo") return R"({"level":1,"type":2,"slotId":4})";
    if (kind == "RewardState")
        return R"({"collectStreak":2,"nextClaimDate":{"year":2025,"month":1,"day":1,"hour":0,"minute":0,"second":0}})";
    if (kind == "Placement")
        return R"({"position":{"x":1.0,"y":0.0,"z":-1.0},"tags":["a"],"item":{"level":0,"type":1,"slotId":0}})";
    // Calls itself for the element, so nested lists work. An element kind without a sample leaves
    // "[,]", which the round-trip test looks for.
    if (kind.starts_with("List<")) return "[" + Sample(inside(5)) + "," + Sample(inside(5)) + "]";
    // The prefix is 18 characters long. The second key is "$type", the name used for tags in
    // snapshots, so a dictionary entry of that name must come back as data and not be taken for
    // the tag.
    if (kind.starts_with("Dictionary<string,"))
        return R"({"a":)" + Sample(inside(18)) + R"(,"$type":)" + Sample(inside(18)) + "}";
    // JSON object keys are strings, so dictionaries with int keys are stored as a list of pairs.
    // The negative key comes second, which also shows whether the order is kept.
    if (kind.starts_with("Dictionary<int,"))
        return R"([{"Key":7,"Value":)" + Sample(inside(15)) + R"(},{"Key":-1,"Value":)" + Sample(inside(15)) +
               "}]";
    // An unknown kind gives an empty text, which the round-trip test reports as a missing sample.
    // A new kind of save value needs a line above.
    return "";
}

TEST_F(SaveStateTest, EveryKindOfSaveValueComesBackThroughASnapshotAsItWas) {
    const auto kinds = registry->ConcreteTypesOf("SaveValue");
    // Keeps the loop from passing without testing anything, should the registry return few kinds
    // or none.
    ASSERT_GE(kinds.size(), 37u);
    for (const engine::TypeInfo* kind : kinds) {
        const std::string key = "RoundTrip" + kind->Name();
        auto value = Zelk::Save::SaveValue<>::CreateInstance(*kind, key);
        ASSERT_NE(value, nullptr) << kind->Name();
        const std::string tag = value->ValueTypeName(*registry);
        SCOPED_TRACE(kind->Name() + " holding " + tag);
        const std::string sample = Sample(tag);
        ASSERT_FALSE(sample.empty() || sample.find("[,") != std::string::npos ||
                     sample.find(":,") != std::string::npos)
            << "no sample for this kind";
        value->Save(sample);
        value->Load();
        ASSERT_TRUE(value->IsPopulated());
        // Writes the loaded value back in the serializer's own form, so the comparison below does
        // not depend on how the sample was spelled.
        value->Save();
        const std::string stored = value->GetSerializedValue();

        SaveState state;
        // The index operator creates the empty entry that the call then fills.
        ASSERT_TRUE(value->TryGetValueAsObject(state.saveStateEntries[key]));
        const std::string snapshot = Serializer::Serialize(state);
        const auto read = Serializer::Deserialize<SaveState>(snapshot);
        ASSERT_EQ(read.saveStateEntries.size(), 1u);
        const auto& entry = read.saveStateEntries.at(key);
        EXPECT_EQ(entry.TypeName(*registry), tag);
        EXPECT_EQ(Serializer::Serialize(entry), stored);
        // Writing the reread state must give the same text, tags included, so repeated trips do
        // not change a snapshot.
        EXPECT_EQ(Serializer::Serialize(read), snapshot);
    }
}

TEST_F(SaveStateTest, LoadingASnapshotRestoresEveryValueAndReloadsTheFirstScene) {
    Put("MergeItemInfosSaveKey", R"([{"level":0,"type":2,"slotId":5}])");
    Put("PlayerStatTimePlayedSaveKey", "12.0");
    SaveStateManager::SaveCurrentState(Gameplay("before"));
    // These values change after the snapshot, so a load that restored nothing would show up in the
    // checks below.
    Put("MergeItemInfosSaveKey", "[]");
    Put("PlayerStatTimePlayedSaveKey", "99.0");
    Put("IsCheaterSaveKey", "true");

    SaveStateManager::LoadSaveState(Gameplay("before"));
    EXPECT_EQ(loadsRequested, 1);
    // Checked before any frame has run: the restore writes to the store at once, while the scene
    // change needs the steps below.
    EXPECT_EQ(Stored("MergeItemInfosSaveKey"), R"([{"level":0,"type":2,"slotId":5}])");
    EXPECT_EQ(Stored("PlayerStatTimePlayedSaveKey"), "12.0");
    EXPECT_EQ(Stored("IsCheaterSaveKey"), "false");
    Step(2);
    EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "Island") << "the first scene of the build list";
    EXPECT_EQ(Held("MergeItemInfosSaveKey"), R"([{"level":0,"type":2,"slotId":5}])");
    // A value that stayed blocked would ignore every later change, so the block must be gone once
    // the scene is up.
    EXPECT_FALSE(SaveManager::ManagedSaveValueInstanceLookup().at("MergeItemInfosSaveKey")->BlockChanges());

    // A missing snapshot does nothing at all.
    LogCapture log;
    SaveStateManager::LoadSaveState(Gameplay("never-written"));
    EXPECT_EQ(loadsRequested, 1);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveStateTest, AShippedSnapshotLoadsAndCannotBeDeletedFromTheGame) {
    SaveStateManager::LoadSaveState(SaveStateInfo("MergeReady", Source::EditorAsset));
    EXPECT_EQ(loadsRequested, 1);
    Step(2);
    // Looks for one item instead of comparing the whole list, so the rest of the shipped board may
    // change.
    EXPECT_NE(Held("MergeItemInfosSaveKey").find(R"({"level":2,"type":2,"slotId":29})"), std::string::npos);

    LogCapture log;
    SaveStateManager::DeleteSaveState(SaveStateInfo("MergeReady", Source::EditorAsset));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot delete save states stored in project from here"));
    EXPECT_NE(SaveStateManager::GetSaveStateAsset("MergeReady"), nullptr);
}

TEST_F(SaveStateTest, NamesThatAreNotPlainFileNamesAreRefusedBeforeAnyFileIsTouched) {
    const fs::path outside = data.path / "outside.txt";
    // Several names below lead toward this file. Its text shows whether any of the calls wrote
    // through them.
    WriteFile(outside, "keep");
    // A link inside the folder that leads outside it is refused like a path.
    fs::create_directories(Folder());
    fs::create_symlink(outside, FileOf("link"));
    // The name with a zero byte needs its length given, or the string would end at "nul". The
    // 201-letter name is one the file system can still hold, so its refusal comes from the name
    // rules and not from a failed open.
    const std::string bad[] = {"",
                               "a/b",
                               "a\\b",
                               "..",
                               "../outside",
                               "a..b",
                               "C:evil",
                               "x:y",
                               "tab\tname",
                               std::string("nul\0x", 5),
                               "del\x7f",
                               "link",
                               ".",
                               std::string(201, 'a'),
                               std::string(300, 'n')};
    for (const std::string& name : bad) {
        SCOPED_TRACE(engine::QuoteJson(name));
        LogCapture log;
        SaveStateManager::SaveCurrentState(Gameplay(name));
        SaveStateManager::LoadSaveState(Gameplay(name));
        SaveStateManager::DeleteSaveState(Gameplay(name));
        EXPECT_FALSE(log.Messages(LogLevel::Error).empty());
        EXPECT_EQ(loadsRequested, 0);
        EXPECT_EQ(ReadFile(outside), "keep");
    }
    // is_symlink looks at the link itself and does not follow it. With the link as the folder's
    // only entry, no call has created a file or deleted the link.
    EXPECT_TRUE(fs::is_symlink(FileOf("link")));
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
}

TEST_F(SaveStateTest, ADamagedSnapshotRestoresNothingAndTheGameGoesOn) {
    // The cases run from no JSON at all, through a wrong outer shape, to tags that cannot be
    // resolved. In the last one a good entry comes before a bad one: IsCheaterSaveKey must still
    // be false afterwards, so an unreadable tag stops the whole restore and not just its own
    // entry.
    const std::string damaged[] = {
        "",
        "not json",
        "null",
        "[]",
        R"({"saveStateEntries":null})",
        R"({"other":{}})",
        R"({"saveStateEntries":{"IsCheaterSaveKey":{"$type":"NoSuchKind","$content":true}}})",
        R"({"saveStateEntries":{"IsCheaterSaveKey":true}})",
        R"({"saveStateEntries":{"IsCheaterSaveKey":{"$type":"bool","$content":true},"GDPRHasGivenConsentSaveKey":{"$type":"List<Nothing>","$content":[]}}})",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        WriteFile(FileOf("damaged"), text);
        LogCapture log;
        SaveStateManager::LoadSaveState(Gameplay("damaged"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read, so nothing is restored"));
        EXPECT_EQ(loadsRequested, 0);
        EXPECT_EQ(Held("IsCheaterSaveKey"), "false");
        EXPECT_EQ(Held("GDPRHasGivenConsentSaveKey"), "true");
    }
}

// The process's address space, in bytes, from /proc/self/status (VmSize).
static std::size_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // Comparing rfind at position 0 tests for a prefix. The label is 7 characters long; stoull
    // skips the blanks after it and stops at the unit. The figure is in units of 1024 bytes.
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    // Zero means the line was not found. The caller asserts on it, since a limit computed from
    // zero would be far too tight.
    return 0;
}

// A snapshot file far larger than any stored text is refused by its size, without reading it: the
// load runs with no more than 256 MiB of address space to spare, where reading 600 MB fails.
TEST_F(SaveStateTest, AHugeSnapshotFileIsRefusedBeforeItIsRead) {
    fs::create_directories(Folder());
    {
        // Starts like a real snapshot, so the opening bytes give no reason to refuse it. The
        // temporary stream is closed before the file is resized.
        std::ofstream(FileOf("huge")) << R"({"saveStateEntries":{)";
    }
    fs::resize_file(FileOf("huge"), 600ull * 1000 * 1000);  // sparse: no disk taken
    const std::size_t inUse = AddressSpaceInUse();
    ASSERT_GT(inUse, 0u);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    rlimit tight = before;
    // Only the soft limit is lowered, so the earlier value can be restored afterwards. The 256 MiB
    // are counted on top of what the process already uses.
    tight.rlim_cur = inUse + 256ull * 1024 * 1024;
    // Keeps a lower limit that is already in force. This also keeps the soft limit from passing
    // the hard one, which setrlimit would refuse.
    if (before.rlim_cur != RLIM_INFINITY && before.rlim_cur < tight.rlim_cur)
        tight.rlim_cur = before.rlim_cur;
    LogCapture log;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    bool threw = false;
    // A failed allocation is caught here so that the limit is put back before the result is
    // judged. Otherwise the tests that follow in this process would run under the tight limit.
    try {
        SaveStateManager::LoadSaveState(Gameplay("huge"));
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_FALSE(threw) << "the file was read whole";
    // The exact size set above appears in the message, which shows that the refusal was based on
    // the file's size.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "600000000 bytes"))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
    EXPECT_EQ(loadsRequested, 0);
    EXPECT_EQ(Held("GDPRHasGivenConsentSaveKey"), "true") << "nothing restored";
}

TEST_F(SaveStateTest, EntriesThatFitNoValueAreSkippedWithAWarningAndTheOthersRestored) {
    Put("PlayerStatTimePlayedSaveKey", "3.0");
    // One key that no value has, one bool for a value that holds a double, and one good entry. All
    // three tags can be read, so unlike a damaged snapshot this one is restored entry by entry and
    // the reload still happens.
    WriteFile(FileOf("partly"), R"({"saveStateEntries":{"NoSuchSaveKey":{"$type":"int","$content":1},)"
                                R"("PlayerStatTimePlayedSaveKey":{"$type":"bool","$content":true},)"
                                R"("IsCheaterSaveKey":{"$type":"bool","$content":true}}})");
    LogCapture log;
    SaveStateManager::LoadSaveState(Gameplay("partly"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Couldn't find SaveValue field in Assembly matching save key: NoSuchSaveKey"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Failed to deserialize data for save key: PlayerStatTimePlayedSaveKey"));
    EXPECT_EQ(Stored("PlayerStatTimePlayedSaveKey"), "3.0");
    EXPECT_EQ(Stored("IsCheaterSaveKey"), "true");
    EXPECT_EQ(loadsRequested, 1);
}

// The question comes from the game's own dialog; its answer reaches the game a frame later.
void Answer(engine::Engine& engine, bool ok) {
    // The cast gives null for any other kind of adapter. A failed ASSERT leaves only this helper,
    // so the calling test carries on after it.
    auto* adapter =
        dynamic_cast<Zelk::NativeDialog::DialogAdapterEditor*>(Zelk::NativeDialog::Dialog::Adapter());
    ASSERT_NE(adapter, nullptr);
    auto* dialog = adapter->nativeDialogEditor.Get();
    ASSERT_NE(dialog, nullptr);
    if (ok)
        dialog->OnOkButtonPressed();
    else
        dialog->OnNoButtonPressed();
    engine.Step(1.0 / 60.0);
}

TEST_F(SaveStateTest, AnExistingSnapshotIsOverwrittenOnlyWhenThePlayerSaysSo) {
    Put("PlayerStatTimePlayedSaveKey", "1.0");
    SaveStateManager::SaveCurrentState(Gameplay("kept"));
    const std::string first = ReadFile(FileOf("kept"));
    Put("PlayerStatTimePlayedSaveKey", "2.0");

    // The file already exists, so this call only raises the question and the write waits for the
    // answer.
    SaveStateManager::SaveCurrentState(Gameplay("kept"));
    auto shown = Zelk::NativeDialog::Dialog::Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "File Already Exists");
    EXPECT_EQ(shown->message, "Do you want to overwrite");
    ASSERT_EQ(shown->buttons.size(), 2u);
    EXPECT_EQ(shown->buttons[0].text, "OK");
    EXPECT_EQ(shown->buttons[1].text, "Cancel");
    Answer(*engine, false);
    EXPECT_EQ(ReadFile(FileOf("kept")), first);
    EXPECT_FALSE(Zelk::NativeDialog::Dialog::Shown());

    SaveStateManager::SaveCurrentState(Gameplay("kept"));
    Answer(*engine, true);
    EXPECT_NE(ReadFile(FileOf("kept")).find(R"("$content":2.0)"), std::string::npos);
}

TEST_F(SaveStateTest, AWriteThatFailsLeavesTheEarlierSnapshotWhole) {
    SaveStateManager::SaveCurrentState(Gameplay("whole"));
    const std::string first = ReadFile(FileOf("whole"));
    Put("PlayerStatTimePlayedSaveKey", "7.0");
    // The temporary file beside it cannot be made: a folder has its name.
    fs::create_directories(Folder() / ".whole.txt.tmp");
    LogCapture log;
    SaveStateManager::SaveCurrentState(Gameplay("whole"));
    // The name is taken, so the overwrite question comes first and the failing write is attempted
    // only after the yes.
    Answer(*engine, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "any earlier one is kept"));
    EXPECT_EQ(ReadFile(FileOf("whole")), first);

    // With the obstacle gone the same save succeeds, so the earlier failure has left nothing
    // behind that blocks later ones.
    fs::remove(Folder() / ".whole.txt.tmp");
    SaveStateManager::SaveCurrentState(Gameplay("whole"));
    Answer(*engine, true);
    EXPECT_NE(ReadFile(FileOf("whole")).find(R"("$content":7.0)"), std::string::npos);
    // The snapshot is the folder's only entry, so a successful write leaves no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
}

TEST_F(SaveStateTest, AWipeLeavesEveryValueUnpopulatedAndWritesNothingOldBack) {
    Put("MergeItemInfosSaveKey", R"([{"level":0,"type":2,"slotId":5}])");
    Put("GDPRHasGivenConsentSaveKey", "true");
    Zelk::IdleTime::OfflineTimerManager::CreateAndStartTimer("AutoMergeOfflineTimerKey", 60.0f);
    SaveManager::SaveAll();
    // Makes sure the old timer really reached the store; without that, finding the store empty
    // after the wipe would prove little.
    ASSERT_FALSE(Stored("OfflineTimerManagerTimerInfos").empty());

    ResetGameHandler::ResetGame(true);
    EXPECT_EQ(loadsRequested, 1);
    // The sweep before the load ran and wrote nothing; the first scene loads next into a fresh install.
    EXPECT_TRUE(store->Values().empty());
    for (const auto& [key, value] : SaveManager::ManagedSaveValueInstanceLookup()) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(value->IsPopulated());
    }
    // The managers keep state of their own beside the save values, and it has to be wiped too. A
    // timer still running would be written back by the next sweep.
    EXPECT_FALSE(Zelk::Privacy::GDPRManager::HasGivenConsent());
    EXPECT_TRUE(Zelk::IdleTime::OfflineTimerManager::GetActiveTimers().empty());
    Step(2);
    for (const auto& [key, value] : SaveManager::ManagedSaveValueInstanceLookup()) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(value->BlockChanges()) << "saves go on once the first scene is up";
    }
    // The new game may fill the board again, so only the old item's slot is looked for and not an
    // empty list.
    EXPECT_EQ(Held("MergeItemInfosSaveKey").find(R"("slotId":5)"), std::string::npos);
    SaveManager::SaveAll();
    EXPECT_EQ(Stored("OfflineTimerManagerTimerInfos").find("AutoMergeOfflineTimerKey"), std::string::npos);
}

TEST_F(SaveStateTest, NoSaveBetweenAWipeAndTheReloadWritesTheOldGameBack) {
    Put("PlayerStatTimePlayedSaveKey", "12.0");
    SaveManager::SaveAll();
    bool completed = false;
    // The flag is captured by reference and set during the steps below, so it has to outlive them.
    ResetGameHandler::ResetGame(true, std::nullopt, [&completed] { completed = true; });
    EXPECT_FALSE(completed) << "the completion waits for the first scene";
    // The old scene is still up for the rest of this frame; what it saves must not reach the store.
    SaveManager::ManagedSaveValueInstanceLookup().at("PlayerStatTimePlayedSaveKey")->Save("12.0");
    // The line above tries a direct save of one value, this one the sweep over all of them.
    // Neither may reach the store before the reload.
    SaveManager::SaveAll();
    EXPECT_TRUE(store->Values().empty());

    Step(2);
    EXPECT_TRUE(completed);
    // The new game may already have counted some play time, so the check rules out the old figure
    // and does not expect zero.
    EXPECT_EQ(Held("PlayerStatTimePlayedSaveKey").find("12.0"), std::string::npos);
    SaveManager::SaveAll();
    EXPECT_FALSE(Stored("PlayerStatTimePlayedSaveKey").empty()) << "saving works again after the reload";
    EXPECT_EQ(Stored("PlayerStatTimePlayedSaveKey").find("12.0"), std::string::npos);
}

TEST_F(SaveStateTest, TheListHoldsOnlyStatesItsNamesCanLoad) {
    // All three files are put on disk directly, past the name rules. The listing must leave out
    // the two whose names a load would refuse.
    for (const std::string& name : {std::string("plain"), std::string("a:b"), std::string(201, 'x')})
        WriteFile(FileOf(name), "{}");
    std::vector<std::string> own;
    // The listing also returns the shipped snapshots, which are filtered out here.
    for (const auto& info : SaveStateManager::GetSaveStateInfos())
        if (info.StateSource() == Source::DuringGameplaySave) own.push_back(info.StateName());
    EXPECT_EQ(own, std::vector<std::string>{"plain"});
}

// After a state load or a wipe the island comes back with a second audio manager, a duplicate of the
// one kept across loads; the island's hooks name the new one and must still sound.
TEST_F(SaveStateTest, AfterALoadOrAWipeTheIslandsHooksSoundOnTheLiveAudioManager) {
    StartScene("Island");
    AudioManager* live = AudioManager::Instance();
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(SaveStateManager::WriteCurrentState(Gameplay("island")));
    ASSERT_NE(live->musicPlayer.Get(), nullptr);
    EXPECT_TRUE(live->musicPlayer->IsPlaying()) << "before";
    const std::function<void()> reloads[] = {
        [] { SaveStateManager::LoadSaveState(Gameplay("island")); },
        [] { ResetGameHandler::ResetGame(true); },
    };
    // The second way runs on what the first left behind, so the same manager has to survive two
    // reloads in a row.
    for (std::size_t way = 0; way < std::size(reloads); ++way) {
        SCOPED_TRACE(way == 0 ? "a state load" : "a wipe");
        reloads[way]();
        Step(2);
        ASSERT_EQ(engine::SceneManager::ActiveScene().Name(), "Island");
        // Compares addresses: the instance must be the very object from before the reload, not an
        // equal copy.
        ASSERT_EQ(AudioManager::Instance(), live) << "the manager kept across loads stays the live one";
        auto* button = engine::GameObject::Find("Board Button");
        ASSERT_NE(button, nullptr);
        const auto clip = live->GetClip("Button");
        // Silences sources that may still be playing this clip, so that the count below comes from
        // the press alone. The argument true takes in inactive children as well.
        for (auto* audio : live->GetGameObject().GetComponentsInChildren<engine::AudioSource>(true))
            if (audio->clip == clip) audio->Stop();
        button->GetComponent<engine::Button>()->Press();
        int playingButton = 0;
        int playingMusic = 0;
        for (auto* audio : AllOf<engine::AudioSource>()) {
            if (!audio->IsPlaying()) continue;
            if (audio->clip == clip) ++playingButton;
            if (audio->outputGroup == "Music") ++playingMusic;
        }
        // The kept manager's own sources are counted separately. The expected totals of 1 hold
        // only because the loop above does not already include them; otherwise one sound would
        // count twice.
        for (auto* audio : live->GetGameObject().GetComponentsInChildren<engine::AudioSource>(true)) {
            if (!audio->IsPlaying()) continue;
            if (audio->clip == clip) ++playingButton;
            if (audio->outputGroup == "Music") ++playingMusic;
        }
        EXPECT_EQ(playingButton, 1) << "the button's hook plays its sound once";
        EXPECT_EQ(playingMusic, 1) << "one music loop, the live manager's";
        engine::GameObject::Find("Back Button")->GetComponent<engine::Button>()->Press();
        Step(1);
    }
}

// A wipe takes the player's consent: the outside services hear the opt-out and the question comes
// back. A state does not answer the question for the player, even one taken after an Accept.
TEST_F(SaveStateTest, AWipeAsksForConsentAgainAndAStateLoadLeavesThePlayersAnswerAsItIs) {
    auto* sdk = engine::OutsideSdks::MemorySink();
    ASSERT_TRUE(Zelk::Privacy::GDPRManager::HasGivenConsent());
    // Matches whole lines, and fetches them on each call so that it sees what was logged since the
    // last one.
    auto contains = [sdk](const std::string& line) {
        const auto lines = sdk->Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    auto shownTitle = [] {
        auto shown = Zelk::NativeDialog::Dialog::Shown();
        return shown ? shown->title : "";
    };
    sdk->Clear();
    ResetGameHandler::ResetGame(true);
    Step(2);
    EXPECT_FALSE(Zelk::Privacy::GDPRManager::HasGivenConsent());
    EXPECT_TRUE(contains("attribution optOut"));
    EXPECT_EQ(shownTitle(), "Welcome");

    // Drops the lines logged by the wipe, so the checks below see only what the state load sends.
    sdk->Clear();
    SaveStateManager::LoadSaveState(SaveStateInfo("MergeReady", Source::EditorAsset));
    Step(2);
    // Rules out the trivial case: the consent stays missing although the state was in fact
    // restored.
    EXPECT_NE(Held("MergeItemInfosSaveKey").find(R"("slotId":29)"), std::string::npos) << "the state loaded";
    EXPECT_FALSE(Zelk::Privacy::GDPRManager::HasGivenConsent());
    EXPECT_FALSE(contains("attribution connect"));
    EXPECT_FALSE(contains("attribution optIn"));
    EXPECT_EQ(shownTitle(), "Welcome");
}

TEST_F(SaveStateTest, ASecondLoadOrResetUnderTheLoadingScreenOfTheFirstIsRefusedWithAMessage) {
    Put("IsCheaterSaveKey", "false");
    // The two snapshots differ in this flag, false in the first and true in the second, so its
    // value tells which one was restored last.
    ASSERT_TRUE(SaveStateManager::WriteCurrentState(Gameplay("first")));
    Put("IsCheaterSaveKey", "true");
    ASSERT_TRUE(SaveStateManager::WriteCurrentState(Gameplay("second")));
    const ResetGameDisplayOptions slow(2.0f, "Loading the state");

    // The values are restored at once and only the reload waits for the loading screen. That is
    // why the flag, true until here, already reads false before any frame has run.
    SaveStateManager::LoadSaveState(Gameplay("first"), slow);
    const std::function<void()> seconds[] = {
        [&slow] { SaveStateManager::LoadSaveState(Gameplay("second"), slow); },
        [&slow] { ResetGameHandler::ResetGame(true, slow); },
    };
    for (const auto& second : seconds) {
        LogCapture log;
        second();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "already under way"));
    }
    EXPECT_EQ(Held("IsCheaterSaveKey"), "false") << "the refused load restored nothing";
    // At 60 frames a second this passes the 2 seconds of the first load. One requested load in
    // total means the refused calls did not queue one of their own.
    Step(125);  // 2.08 s
    EXPECT_EQ(loadsRequested, 1);
    Step(2);
    EXPECT_EQ(Held("IsCheaterSaveKey"), "false");

    // Once the first scene is up, the next load goes ahead.
    SaveStateManager::LoadSaveState(Gameplay("second"));
    // Without display options the reload is requested within the call, so the count rises before
    // any step.
    EXPECT_EQ(loadsRequested, 2);
    EXPECT_EQ(Held("IsCheaterSaveKey"), "true");
}

TEST_F(SaveStateTest, TheTestersResetAsksFirstAndWipesOnlyOnReset) {
    Put("PlayerStatTimePlayedSaveKey", "12.0");
    // Puts the figure into the store, so that a cancelled question and a confirmed one leave
    // different results to compare.
    SaveManager::SaveAll();
    ResetGameHandler::AskAndWipe();
    auto shown = Zelk::NativeDialog::Dialog::Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "Reset the game?");
    ASSERT_EQ(shown->buttons.size(), 2u);
    EXPECT_EQ(shown->buttons[0].text, "Reset");
    EXPECT_EQ(shown->buttons[1].text, "Cancel");
    Answer(*engine, false);
    EXPECT_EQ(loadsRequested, 0);
    EXPECT_EQ(Stored("PlayerStatTimePlayedSaveKey"), "12.0");

    ResetGameHandler::AskAndWipe();
    Answer(*engine, true);
    EXPECT_EQ(loadsRequested, 1);
    EXPECT_TRUE(Stored("PlayerStatTimePlayedSaveKey").empty());
}

TEST_F(SaveStateTest, AfterASnapshotLoadTheNextSaveWritesTheRestoredTimersNotTheOldOnes) {
    // Taken before the timer starts, so the snapshot holds an empty list and restoring it has to
    // remove the timer.
    SaveStateManager::SaveCurrentState(Gameplay("no-timers"));
    Zelk::IdleTime::OfflineTimerManager::CreateAndStartTimer("AutoMergeOfflineTimerKey", 60.0f);
    SaveStateManager::LoadSaveState(Gameplay("no-timers"));
    Step(2);
    // The timer manager must take up the restored list. If it kept the running timer, the sweep
    // below would put it back into the store.
    EXPECT_TRUE(Zelk::IdleTime::OfflineTimerManager::GetActiveTimers().empty());
    SaveManager::SaveAll();
    EXPECT_EQ(Stored("OfflineTimerManagerTimerInfos").find("AutoMergeOfflineTimerKey"), std::string::npos);
}

TEST_F(SaveStateTest, ALoadWithADurationShowsTheLoadingScreenForThatLongThenReloads) {
    SaveStateManager::SaveCurrentState(Gameplay("slow"));
    SaveStateManager::LoadSaveState(Gameplay("slow"), ResetGameDisplayOptions(2.0f, "Loading the state"));
    auto& screen = Zelk::UI::UiController::GetUiCanvas<Zelk::UI::LoadingScreen>();
    EXPECT_TRUE(screen.screenObject->ActiveSelf());
    EXPECT_EQ(screen.textLoadingMessage->text, "Loading the state");
    // 110 frames at 60 a second fall just short of the 2 seconds; the 15 below bring the total to
    // 125, or 2.08 s, just past them.
    Step(110);  // 1.83 s
    EXPECT_EQ(loadsRequested, 0);
    EXPECT_TRUE(screen.screenObject->ActiveSelf());
    Step(15);
    EXPECT_EQ(loadsRequested, 1);
    Step(2);
    // The reference was taken before the reload and is read after it, so this relies on the
    // loading screen outliving the scene change.
    EXPECT_FALSE(screen.screenObject->ActiveSelf());
    EXPECT_FALSE(screen.displayStateIsLocked);
}

}  // namespace
}  // namespace save_state_test
