/*
 * Runs the save manager through whole program lives over an in-memory store. Owner classes
 * declared at boot name their keys; static values exist once the program has started, per-object
 * ones are filled in when a scene loads, and variants add an id to a base key and are remembered
 * in a registry that is itself saved. A sweep, caused by losing focus, quitting or a load through
 * SceneLoader, runs the pre-save callbacks, writes the values that were given or can be grabbed,
 * and flushes. Events are posted and take effect in the next Step, and a restart keeps just what
 * was flushed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveValueDateTime.h"
#include "game/save/SaveValueTypes.h"
#include "game/scene/SceneLoader.h"
#include "tests/support/GameFixture.h"

using namespace Zelk::Save;
using engine::GameObject;
using engine::LogLevel;
using engine::SceneManager;

namespace {

// Owners of the shapes the game's owners have: static values, a board kept per object, variant slots.
struct Stats {
    // Filled in by the manager at program start, before a scene is loaded; after a restart they
    // show what the store held.
    static inline std::shared_ptr<SaveValueInt> SavedCount;
    static inline std::shared_ptr<SaveValueDateTime> SavedStamp;
    static inline std::shared_ptr<SaveValueListInt> SavedHistory;
    static inline std::shared_ptr<SaveValueFloat> SavedSpeed;
};

class Board : public engine::Behaviour {
public:
    std::shared_ptr<SaveValueListInt> saveValueItems;
    // Recorded in OnStart, because a test that looks at the field some frames later could not tell
    // whether it was filled in time.
    bool hadValueBeforeFirstFrame = false;

protected:
    void OnStart() override { hadValueBeforeFirstFrame = saveValueItems != nullptr; }
};
// Has no declaration of its own in BootOptions, so its inherited saveValueItems stays null.
class BiggerBoard : public Board {};

class Slot : public engine::Behaviour, public ISaveValueVariant {
public:
    int id = 0;
    std::shared_ptr<SaveValueInt> savedLevel;
    // Joined to the declared base key to form the save key: id 10 with base Slot gives Slot10.
    std::string SaveValueVariant() const override { return std::to_string(id); }
};
// Its base key, SlotItem, begins with Slot, the base key of the class above, so a stored key such
// as SlotItem3 could match both.
class SlotItem : public engine::Behaviour, public ISaveValueVariant {
public:
    std::shared_ptr<SaveValueString> savedItem;
    std::string SaveValueVariant() const override { return "0"; }
};

constexpr const char* RegistryKey = SaveManager::EstablishedVariantIdsByTypeSaveKey;

class SaveManagerTest : public testing_support::GameTest {
protected:
    bool StartsAsFreshPlayer() const override { return true; }
    // Program start over a store holding the texts of `stored`, with this test's owners declared as
    // the game declares its own and two scenes built in code.
    GameBootOptions BootOptions() override {
        GameBootOptions options = GameTest::BootOptions();
        options.registerMoreTypes = [](engine::TypeRegistry&) {
            // The flag beside a key becomes SaveOnChangeValue: true for StampSaveKey, false for
            // the other three.
            SaveManager::Declare<Stats>("Stats", SaveCategoryAttribute{"Stats"})
                .Static("SavedCount", &Stats::SavedCount, {"CountSaveKey", false})
                .Static("SavedStamp", &Stats::SavedStamp, {"StampSaveKey", true})
                .Static("SavedHistory", &Stats::SavedHistory, {"HistorySaveKey", false})
                .Static("SavedSpeed", &Stats::SavedSpeed, {"SpeedSaveKey", false});
            SaveManager::Declare<Board>("Board").PerObject("saveValueItems", &Board::saveValueItems,
                                                           {"ItemsSaveKey", false});
            SaveManager::Declare<Slot>("Slot").PerObject("savedLevel", &Slot::savedLevel, {"Slot", true});
            SaveManager::Declare<SlotItem>("SlotItem")
                .PerObject("savedItem", &SlotItem::savedItem, {"SlotItem", false});
        };
        options.codeScenes = {
            {"Scenes/Island",
             [](const std::string&) {
                 GameObject::Create("Board")->AddComponent<Board>();
                 GameObject::Create("Spare Board")->AddComponent<Board>();
                 GameObject::Create("Bigger Board")->AddComponent<BiggerBoard>();
                 // The id is set after AddComponent has returned, so the variant must be read
                 // later than that, or both slots would share the key Slot0. As text 10 comes
                 // before 9, which tells text order from numeric order in the registry.
                 for (int id : {10, 9})
                     GameObject::Create("Slot " + std::to_string(id))->AddComponent<Slot>()->id = id;
                 return true;
             }},
            {"Scenes/Shop", [](const std::string&) { return true; }}};
        return options;
    }
    GamePlatform Platform() override {
        auto memory = std::make_unique<engine::MemoryPreferenceStore>();
        for (const auto& [key, value] : stored) memory->SetString(key, value);
        // Flushed at once so that the seeded texts count as already on disk; DiscardUnflushed
        // would drop them otherwise.
        memory->Flush();
        // Taken before ownership moves to the platform; a restart replaces it with the new run's
        // store, so a pointer copied earlier must not be kept.
        store = memory.get();
        GamePlatform platform;
        platform.store = std::move(memory);
        return platform;
    }

    // A new run after the process was killed: only what was flushed is there.
    void Restart() {
        // The order matters: unflushed changes go first, then the rest is copied out while the old
        // store still exists, and the restarted game gets a new store seeded from that copy
        // through Platform().
        store->DiscardUnflushed();
        stored = store->Values();
        RestartGame();
    }

    // The first scene asked for, loaded at the end of a frame as a scene load is.
    void LoadFirstScene() {
        SceneManager::LoadScene("Island");
        Step();
    }

    template <class T>
    T* Find(const std::string& name) {
        return GameObject::Find(name)->GetComponent<T>();
    }

    // The keys of this test's owners that the store holds (the game's own owners declare theirs too).
    std::vector<std::string> OurStoredKeys() const {
        std::vector<std::string> keys;
        for (const char* key : {"CountSaveKey", "HistorySaveKey", "ItemsSaveKey", "Slot10", "Slot9",
                                "SpeedSaveKey", "StampSaveKey"})
            if (store->HasKey(key)) keys.push_back(key);
        return keys;
    }

    std::map<std::string, std::string, std::less<>> stored;
    engine::MemoryPreferenceStore* store = nullptr;
};

TEST_F(SaveManagerTest, AFirstRunHasAnEmptyRegistryAndWritesOnlyWhatWasGiven) {
    const auto& established = SaveManager::SaveValueEstablishedVariantsByType();
    ASSERT_TRUE(established && established->Value());
    EXPECT_TRUE(established->Value()->empty());
    EXPECT_TRUE(established->IsPopulated());
    ASSERT_TRUE(Stats::SavedCount && Stats::SavedStamp && Stats::SavedHistory);
    EXPECT_FALSE(Stats::SavedCount->IsPopulated());
    EXPECT_EQ(Stats::SavedCount->Value(), 0);
    EXPECT_EQ(Stats::SavedCount->Description(), "SavedCount");
    EXPECT_TRUE(Stats::SavedStamp->SaveOnChangeValue());
    EXPECT_EQ(SaveManager::CategoryContainingTypes()["Stats"], std::vector<std::type_index>{typeid(Stats)});

    // The list is not set but fetched by this function when the sweep saves; it yields one
    // element, 8.
    Stats::SavedHistory->SetGrabSaveValueFunction([] { return std::make_shared<std::vector<int>>(1, 8); });
    // Runs before the values are written, so a stamp set here is part of the same sweep.
    SaveManager::PreSaveAction.Add([] {
        Stats::SavedStamp->SetValue(
            std::make_shared<Zelk::Serialization::SerializableDateTime>(2024, 6, 1, 12, 0, 0));
    });
    LoadFirstScene();
    engine->PostFocus(false);
    Step();
    EXPECT_EQ(OurStoredKeys(), (std::vector<std::string>{"HistorySaveKey", "StampSaveKey"}))
        << "nothing that was neither given nor grabbed";
    EXPECT_FALSE(store->HasUnflushedChanges());

    Stats::SavedCount->SetValue(5);
    engine->PostFocus(false);
    Step();
    EXPECT_EQ(store->GetString("CountSaveKey"), "5");
}

TEST_F(SaveManagerTest, LosingFocusQuittingAndLoadingASceneEachSaveOnceAndGainingFocusSavesNothing) {
    LoadFirstScene();
    int sweeps = 0;
    SaveManager::SavedAllAction.Add([&] { ++sweeps; });
    engine->PostFocus(false);
    Step();
    engine->PostFocus(false);
    Step();
    EXPECT_EQ(sweeps, 2);
    engine->PostFocus(true);
    Step();
    EXPECT_EQ(sweeps, 2);
    // The sweep happens inside this call, ahead of the Step that carries out the load, so the old
    // scene's objects are still there to be saved.
    Zelk::SceneLoader::LoadScene("Shop");
    EXPECT_EQ(sweeps, 3) << "the sweep runs before the load";
    Step();
    engine->PostQuit();
    Step();
    EXPECT_EQ(sweeps, 4);
}

TEST_F(SaveManagerTest, WhatTheSweepFlushedSurvivesAKillAndLaterChangesDoNot) {
    LoadFirstScene();
    Stats::SavedCount->SetValue(7);
    engine->PostFocus(false);
    Step();
    Stats::SavedCount->SetValue(8);
    // Save writes 8 to the store but does not flush, so the restart drops it and the 7 flushed by
    // the sweep is what comes back.
    Stats::SavedCount->Save();
    Restart();
    EXPECT_TRUE(Stats::SavedCount->IsPopulated());
    EXPECT_EQ(Stats::SavedCount->Value(), 7);
}

TEST_F(SaveManagerTest, OneValueThatCannotBeSavedDoesNotStopTheSweep) {
    LoadFirstScene();
    Stats::SavedCount->SetValue(3);
    // Infinity has no JSON number, so this save fails; the count must still be written, the store
    // flushed and the saved callback called.
    Stats::SavedSpeed->SetValue(std::numeric_limits<float>::infinity());
    bool told = false;
    SaveManager::SavedAllAction.Add([&] { told = true; });
    engine::LogCapture log;
    engine->PostQuit();
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not save the value 'SpeedSaveKey'"));
    EXPECT_EQ(store->GetString("CountSaveKey"), "3");
    EXPECT_FALSE(store->HasKey("SpeedSaveKey"));
    EXPECT_FALSE(store->HasUnflushedChanges());
    EXPECT_TRUE(told);
}

TEST_F(SaveManagerTest, BlockedValuesWriteNothingButTheSweepStillFlushes) {
    LoadFirstScene();
    Stats::SavedCount->SetValue(1);
    Stats::SavedCount->Save();
    // Leaves nothing pending, so the flush checked at the end can be credited to the sweep.
    store->Flush();
    bool preSaveRan = false;
    SaveManager::PreSaveAction.Add([&] {
        preSaveRan = true;
        Stats::SavedCount->SetValue(2);
    });
    SaveManager::BlockAllChanges(true);
    // Written straight to the store, which the block does not cover; it gives the sweep something
    // to flush.
    store->SetString("Elsewhere", "x");
    engine->PostFocus(false);
    Step();
    EXPECT_TRUE(preSaveRan);
    EXPECT_EQ(store->GetString("CountSaveKey"), "1");
    // The 2 set in the pre-save callback was ignored: the block stops changes in memory as well as
    // writes.
    EXPECT_EQ(Stats::SavedCount->Value(), 1);
    EXPECT_FALSE(store->HasUnflushedChanges());
}

TEST_F(SaveManagerTest, ResetReturnsEveryValueToItsDefaultAndVariantsStillWork) {
    LoadFirstScene();
    Stats::SavedCount->SetValue(4);
    Find<Slot>("Slot 10")->savedLevel->SetValue(2);
    engine->PostFocus(false);
    Step();
    // Made outside the declarations, so the manager does not save it, yet Reset must still return
    // it to false.
    auto loose = SaveValue<>::CreateInstance<SaveValueBool>("Loose");
    loose->SetValue(true);

    SaveManager::Reset();
    EXPECT_TRUE(store->Values().empty());
    EXPECT_TRUE(store->HasUnflushedChanges()) << "the empty store reaches disk at the next sweep";
    for (const auto& value : std::vector<std::shared_ptr<SaveValue<>>>{Stats::SavedCount, loose,
                                                                       Find<Slot>("Slot 10")->savedLevel})
        EXPECT_FALSE(value->IsPopulated()) << value->SaveKey();
    EXPECT_EQ(Stats::SavedCount->Value(), 0);
    EXPECT_FALSE(loose->Value());
    ASSERT_TRUE(SaveManager::SaveValueEstablishedVariantsByType()->Value());

    SaveManager::CreateAndCacheVariantSaveValues(typeid(Slot), "4");
    // The registry is written at once, without a sweep, and holds 4 alone: ids 10 and 9 from
    // before the reset are gone.
    EXPECT_EQ(store->GetString(RegistryKey), R"({"Slot":{"collection":["4"]}})");
    EXPECT_FALSE(SaveValue<>::CreateInstance<SaveValueInt>("Fresh")->IsPopulated());
}

TEST_F(SaveManagerTest, SceneComponentsGetTheirValuesBeforeTheirFirstFrame) {
    store->SetString("ItemsSaveKey", "[1,2]");
    store->Flush();
    Restart();
    LoadFirstScene();
    Step();
    auto* board = Find<Board>("Board");
    ASSERT_TRUE(board->HasStarted());
    auto* spare = Find<Board>("Spare Board");
    ASSERT_TRUE(board->saveValueItems && board->saveValueItems->Value());
    EXPECT_TRUE(board->hadValueBeforeFirstFrame);
    EXPECT_EQ(board->saveValueItems, spare->saveValueItems) << "one value for every object of a plain class";
    EXPECT_EQ(*board->saveValueItems->Value(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Find<BiggerBoard>("Bigger Board")->saveValueItems, nullptr)
        << "a field declared by a base class is not filled";

    auto* ten = Find<Slot>("Slot 10");
    auto* nine = Find<Slot>("Slot 9");
    ASSERT_TRUE(ten->savedLevel && nine->savedLevel);
    EXPECT_EQ(ten->savedLevel->SaveKey(), "Slot10");
    EXPECT_EQ(nine->savedLevel->SaveKey(), "Slot9");
    EXPECT_TRUE(ten->savedLevel->SaveOnChangeValue());
    EXPECT_EQ(store->GetString(RegistryKey), R"({"Slot":{"collection":["10","9"]}})") << "in text order";
    const auto& variants = SaveManager::VariantSaveValuesByContainingTypeLookup().at(typeid(Slot));
    std::vector<std::string> order;
    for (const auto& [variant, values] : variants) order.push_back(variant);
    EXPECT_EQ(order, (std::vector<std::string>{"10", "9"}));
}

TEST_F(SaveManagerTest, EstablishedVariantsAreMadeAtStartWithoutTheirObjects) {
    LoadFirstScene();
    Find<Slot>("Slot 9")->savedLevel->SetValue(6);
    engine->PostFocus(false);
    Step();
    // No scene is loaded after this, so Slot9 and Slot10 can come from nothing but the ids in the
    // saved registry.
    Restart();
    const auto& managed = SaveManager::ManagedSaveValueInstanceLookup();
    ASSERT_TRUE(managed.find("Slot9") != managed.end());
    EXPECT_EQ(std::static_pointer_cast<SaveValueInt>(managed.at("Slot9"))->Value(), 6);
    EXPECT_TRUE(managed.find("Slot10") != managed.end());

    // Removes the managed value, its stored text and its id in the registry together. If the id
    // stayed, the next start would make Slot9 again.
    SaveManager::DeleteVariant(typeid(Slot), "9");
    EXPECT_TRUE(managed.find("Slot9") == managed.end());
    EXPECT_FALSE(store->HasKey("Slot9"));
    EXPECT_EQ(store->GetString(RegistryKey), R"({"Slot":{"collection":["10"]}})");
}

TEST_F(SaveManagerTest, AVariantKeyIsSplitAtTheLongestBaseKeyThatStartsIt) {
    struct Case {
        const char* key;
        bool found;
        const char* variantOf;  // the class whose variant it became
    };
    const std::vector<Case> cases = {
        {"SlotItem3", true, "SlotItem"},  // "Slot" starts it too, but "SlotItem" is longer
        {"Slot7", true, "Slot"},
        {"SlotSlot2", true, "Slot"},  // only the leading base key is taken off: the variant is "Slot2"
        {"Unknown5", false, nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.key);
        std::shared_ptr<SaveValue<>> created;
        // A successful call also establishes the id, which is why the registry is checked
        // afterwards.
        EXPECT_EQ(SaveManager::TryCreatePossibleVariantFromSaveKey(row.key, created), row.found);
        if (!row.found) {
            EXPECT_EQ(created, nullptr);
            continue;
        }
        ASSERT_TRUE(created);
        EXPECT_EQ(created->SaveKey(), row.key);
        // Cuts off the base key by length: SlotItem3 less 8 characters leaves 3, SlotSlot2 less 4
        // leaves Slot2. This relies on the base key and the class name being spelled alike.
        std::string variant = std::string(row.key).substr(std::string(row.variantOf).size());
        const auto& ids =
            SaveManager::SaveValueEstablishedVariantsByType()->Value()->at(row.variantOf).collection;
        EXPECT_NE(std::find(ids.begin(), ids.end(), variant), ids.end());
    }
}

TEST_F(SaveManagerTest, AKeyManagedAsAnotherClassIsATypeClash) {
    try {
        SaveValue<>::CreateInstance<SaveValueBool>("CountSaveKey");
        FAIL() << "expected the type clash";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "Tried to get a SaveValue instance of type: SaveValueBool but the SaveKey: CountSaveKey "
                     "returned a "
                     "type of: SaveValueInt");
    }
    // Asking with the matching class gives the very object the static holds, not a second one, so
    // both see the same changes.
    EXPECT_EQ(SaveValue<>::CreateInstance<SaveValueInt>("CountSaveKey"), Stats::SavedCount);
    LoadFirstScene();
    auto loose = SaveValue<>::CreateInstance<SaveValueInt>("Loose");
    loose->SetValue(1);
    engine->PostQuit();
    Step();
    EXPECT_FALSE(store->HasKey("Loose")) << "a value the manager did not make is its owner's to save";
}

}  // namespace
