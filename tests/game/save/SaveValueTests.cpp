/*
 * Exercises single save values against a memory store, along with the date, time span and
 * dictionary types they hold. Most tests create a value under a key, change it, and compare what
 * it holds with the stored text, because the two may differ until Save or Load brings them
 * together. Text that should be found at creation has to be put into the store before
 * CreateInstance runs.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveValueDateTime.h"
#include "game/save/SaveValueTypes.h"
#include "game/save/SerializableDictionary.h"
#include "game/save/SerializableTimeSpan.h"
#include "game/save/Serializer.h"
#include "tests/game/save/SaveTestTypes.h"

using namespace Zelk::Save;
using namespace save_test;
using Zelk::Serialization::SerializableDateTime;
using Zelk::Serialization::SerializableDictionary;
using Zelk::Serialization::SerializableTimeSpan;
using Zelk::Serialization::Serializer;

namespace {

class SaveValueTest : public SaveTest {};

// The text "3" is joined to the base key, so "Slot" becomes "Slot3". The struct's own name is the
// key under which the variant is recorded.
struct VariantSlot : ISaveValueVariant {
    std::string SaveValueVariant() const override { return "3"; }
};

TEST_F(SaveValueTest, ANewValueIsTheDefaultAndWritesNothingUntilAssigned) {
    auto count = SaveValue<>::CreateInstance<SaveValueInt>("Count");
    EXPECT_EQ(count->Value(), 0);
    EXPECT_FALSE(count->IsPopulated());
    count->Save();
    EXPECT_FALSE(store->HasKey("Count"));

    count->SetValue(3);
    count->SetValue(4);
    EXPECT_TRUE(count->IsPopulated());
    EXPECT_FALSE(store->HasKey("Count")) << "without save-on-change nothing is written until Save";
    count->Save();
    EXPECT_EQ(Stored("Count"), "4");

    count->SetSaveOnChangeValue(true);
    count->SetValue(5);
    EXPECT_EQ(Stored("Count"), "5");
    EXPECT_EQ(store->FlushCount(), 0u) << "only the save manager's sweep flushes";
}

TEST_F(SaveValueTest, ALoadedValueIsPopulatedAndLoadAssignsTheStoredText) {
    store->SetString("Count", "12");
    auto count = SaveValue<>::CreateInstance<SaveValueInt>("Count");
    EXPECT_EQ(count->Value(), 12);
    EXPECT_TRUE(count->IsPopulated());
    // Save with a text argument writes to the store and leaves the held value alone: 13 is stored
    // while 12 is still held.
    count->Save(std::string("13"));
    EXPECT_EQ(count->Value(), 12) << "stored text is not read back until Load";
    count->Load();
    EXPECT_EQ(count->Value(), 13);
    EXPECT_EQ(count->GetSerializedValue(), "13");
}

TEST_F(SaveValueTest, AListChangedInPlaceIsWrittenBySaveButIsNoAssignment) {
    auto list = SaveValue<>::CreateInstance<SaveValueListInt>("List");
    list->SetSaveOnChangeValue(true);
    list->SetValue(std::make_shared<std::vector<int>>(std::vector<int>{1}));
    EXPECT_EQ(Stored("List"), "[1]");
    // The element is added through the shared vector and not through SetValue, so save-on-change
    // has nothing to react to. The explicit Save serializes the vector again and picks up both
    // elements.
    list->Value()->push_back(2);
    EXPECT_EQ(Stored("List"), "[1]");
    list->Save();
    EXPECT_EQ(Stored("List"), "[1,2]");
}

TEST_F(SaveValueTest, ResettingDeletesTheKeyEvenWithSaveOnChange) {
    auto flag = SaveValue<>::CreateInstance<SaveValueBool>("Flag");
    flag->SetSaveOnChangeValue(true);
    flag->SetValue(true);
    ASSERT_EQ(Stored("Flag"), "true");
    // If the reset counted as an ordinary assignment, save-on-change would write "false" back
    // under the key.
    flag->ResetValue();
    EXPECT_FALSE(store->HasKey("Flag"));
    EXPECT_FALSE(flag->Value());
    EXPECT_FALSE(flag->IsPopulated());
}

TEST_F(SaveValueTest, BlockedValuesIgnoreEveryChangeButResetStillDeletesTheKey) {
    // Strings are stored as JSON, so the quotes belong to the stored text but not to the value.
    store->SetString("Name", "\"old\"");
    auto name = SaveValue<>::CreateInstance<SaveValueString>("Name");
    name->SetSaveOnChangeValue(true);
    // Blocked after creation, so "old" has already been loaded and each call below has something
    // to change.
    name->SetBlockChanges(true);
    name->SetValue("new");
    name->Save();
    name->Save(std::string("\"other\""));
    name->Load();
    EXPECT_EQ(name->Value(), "old");
    EXPECT_EQ(Stored("Name"), "\"old\"");
    name->ResetValue();
    EXPECT_EQ(name->Value(), "old") << "a blocked value keeps what it holds";
    EXPECT_FALSE(store->HasKey("Name"));
    EXPECT_FALSE(name->IsPopulated());
}

TEST_F(SaveValueTest, SaveAsksTheGrabFunctionAndDropsOneThatFails) {
    auto seconds = SaveValue<>::CreateInstance<SaveValueDouble>("Seconds");
    double played = 1.5;
    seconds->SetGrabSaveValueFunction([&] { return played; });
    seconds->Save();
    EXPECT_EQ(Stored("Seconds"), "1.5");
    EXPECT_TRUE(seconds->IsPopulated());

    int calls = 0;
    seconds->SetGrabSaveValueFunction([&]() -> double {
        ++calls;
        throw std::runtime_error("clock gone");
    });
    engine::LogCapture log;
    // This Save calls the function, which throws, and the value drops it. The next Save therefore
    // stores the assigned 2.0 and calls stays at 1.
    seconds->Save();
    seconds->SetValue(2.0);
    seconds->Save();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              std::vector<std::string>{"Tried to grab save value function failed, but caught in a try/catch. "
                                       "Setting function to null now. Error: clock gone"});
    EXPECT_EQ(Stored("Seconds"), "2.0");
}

TEST_F(SaveValueTest, FactoriesCreateInitialisedValuesAndRefuseClassesTheyCannotMake) {
    // A neighbour whose key merely begins with "Slot3". The new value must stay unpopulated, since
    // only its exact key counts.
    store->SetString("Slot3Level", "4");
    VariantSlot slot;
    auto level = SaveValue<>::CreateInstanceVariant<SaveValueInt>("Slot", slot);
    EXPECT_EQ(level->SaveKey(), "Slot3");
    EXPECT_FALSE(level->IsPopulated()) << "the key is the base key and the variant text, nothing between";
    const auto& registered = SaveManager::SaveValueEstablishedVariantsByType()->Value();
    ASSERT_EQ(registered->count("VariantSlot"), 1u);
    EXPECT_EQ(registered->at("VariantSlot").collection, std::vector<std::string>{"3"});
    EXPECT_TRUE(SaveManager::ManagedSaveValueInstanceLookup().find("Slot3") ==
                SaveManager::ManagedSaveValueInstanceLookup().end())
        << "a value made by a factory is its owner's to save";

    engine::LogCapture log;
    // The entry named SaveValue is the base itself, which cannot be made. The factory answers with
    // null and an error in the log, not an exception.
    EXPECT_EQ(SaveValue<>::CreateInstance(*registry->Find("SaveValue"), "Abstract"), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Could not create SaveValue 'Abstract'. Check that its type: SaveValue. has no generic "
                     "arguments in its declaration"));
    auto made = SaveValue<>::CreateInstance(*registry->Find("SaveValueVector2"), "Made");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->SaveKey(), "Made");
}

TEST_F(SaveValueTest, DatesKeepTheirFieldsInRangeAndTheMinimumStandsForNone) {
    // Fields below their range are raised to its lower end: year, month and day to 1, the clock
    // fields to 0.
    SerializableDateTime low(0, 0, 0, -1, -1, -1);
    EXPECT_EQ(std::vector<int>({low.year, low.month, low.day, low.hour, low.minute, low.second}),
              std::vector<int>({1, 1, 1, 0, 0, 0}));
    auto minimum = low.DateTime();
    EXPECT_EQ(std::vector<int>({minimum.year, minimum.month, minimum.day, minimum.hour, minimum.minute}),
              std::vector<int>({1, 1, 1, 0, 0}));
    EXPECT_LT(minimum, engine::LocalDateTime::FromLocal(1700, 1, 1))
        << "the minimum orders before any clock time";

    SerializableDateTime raised;
    // The fields are public and can leave their range after construction. The call below is made
    // for its side effect, so its result is dropped.
    raised.month = 0;
    raised.DateTime();
    EXPECT_EQ(raised.month, 1) << "reading the date writes the raised fields back";

    auto local = engine::LocalDateTime::FromLocal(2024, 6, 1, 14, 30, 15);
    SerializableDateTime copy(local);
    EXPECT_EQ(copy.DateTime(), local);

    auto stamp = SaveValue<>::CreateInstance<SaveValueDateTime>("Stamp");
    EXPECT_EQ(stamp->DateTime().year, 1);
    EXPECT_EQ(stamp->DateTime(), minimum);
    stamp->SetValue(std::make_shared<SerializableDateTime>(local));
    EXPECT_EQ(stamp->DateTime(), local);
}

TEST_F(SaveValueTest, TimeSpansTakeTheSpansPartsAndAddUpBeyondTheirRanges) {
    using namespace std::chrono;
    // The 900 milliseconds are cut off, not rounded up: the parts hold whole seconds, so 4 stays
    // 4.
    auto parts =
        SerializableTimeSpan::FromTimeSpan(days(1) + hours(2) + minutes(3) + seconds(4) + milliseconds(900));
    EXPECT_EQ(std::vector<int>({parts.days, parts.hours, parts.minutes, parts.seconds}),
              std::vector<int>({1, 2, 3, 4}));
    // Each part is cut toward zero and carries the sign. The span is -90001 s: -1 day leaves -3601
    // s, -1 hour leaves -1 s, which gives 0 minutes and -1 second.
    auto negative = SerializableTimeSpan::FromTimeSpan(-(hours(25) + seconds(1)));
    EXPECT_EQ(std::vector<int>({negative.days, negative.hours, negative.minutes, negative.seconds}),
              std::vector<int>({-1, -1, 0, -1}));
    // Arguments run from the larger unit down to seconds: (90, 0) is 90 minutes or 5400 s, and (1,
    // 1, 1) is 3600 + 60 + 1.
    EXPECT_EQ(SerializableTimeSpan(90, 0).TimeSpan(), seconds(5400));
    EXPECT_EQ(SerializableTimeSpan(1, 1, 1).TimeSpan(), seconds(3661));
    EXPECT_EQ(SerializableTimeSpan(7).TimeSpan(), seconds(7));
}

TEST_F(SaveValueTest, SerializableDictionariesKeepPositionsInStepWithTheList) {
    SerializableDictionary<std::string, int> dictionary;
    dictionary.Add("a", 1);
    dictionary.Add("b", 2);
    dictionary.Add("c", 3);
    EXPECT_THROW(
        {
            try {
                // The inner handler checks the message and rethrows, so that EXPECT_THROW still
                // sees the exception and its type.
                dictionary.Add("b", 9);
            } catch (const std::invalid_argument& error) {
                EXPECT_STREQ(error.what(), "An element with the same key already exists in the dictionary.");
                throw;
            }
        },
        std::invalid_argument);
    // Removing the first pair moves "b" from position 1 to 0 and "c" from 2 to 1. With stale
    // positions, the Set and lookups below would reach the wrong pair.
    EXPECT_TRUE(dictionary.Remove("a"));
    EXPECT_FALSE(dictionary.Remove("a"));
    EXPECT_EQ(dictionary.Keys(), (std::vector<std::string>{"b", "c"}));
    dictionary.Set("b", 20);
    // Set appends a missing key, whereas reading a missing key with the index operator throws.
    dictionary.Set("d", 4);
    EXPECT_EQ(dictionary["b"], 20);
    EXPECT_EQ(dictionary["d"], 4);
    EXPECT_THROW(dictionary["a"], std::out_of_range);
    EXPECT_EQ(dictionary.Values(), (std::vector<int>{20, 3, 4}));

    std::array<SerializableDictionary<std::string, int>::Pair, 4> slots{};
    // Three pairs from index 2 would need five slots and there are four. From index 1 they fill
    // slots 1 to 3 exactly.
    EXPECT_THROW(dictionary.CopyTo(slots, 2), std::invalid_argument);
    dictionary.CopyTo(slots, 1);
    EXPECT_EQ(slots[1].Key, "b");
    EXPECT_EQ(slots[3].Key, "d");

    // A stored list may name a key twice: lookups see the later pair, the plain dictionary the first.
    auto read = Serializer::Deserialize<SerializableDictionary<std::string, int>>(
        R"({"list":[{"Key":"x","Value":1},{"Key":"y","Value":2},{"Key":"x","Value":3}]})");
    EXPECT_EQ(read["x"], 3);
    auto plain = SerializableDictionary<std::string, int>::ToDictionary(read);
    EXPECT_EQ(plain.at("x"), 1);
    EXPECT_EQ(Serializer::Serialize(SerializableDictionary<std::string, int>::FromDictionary(plain)),
              R"({"list":[{"Key":"x","Value":1},{"Key":"y","Value":2}]})");
}

TEST_F(SaveValueTest, ADictionaryValueKeepsAListCopyOfWhatItLoaded) {
    store->SetString("Scores", R"({"b":2,"a":1})");
    auto scores = SaveValue<>::CreateInstance<SaveValueDictionaryStringInt>("Scores");
    // The keys keep the order of the stored text and are not sorted.
    EXPECT_EQ(scores->DictionaryValue().Keys(), (std::vector<std::string>{"b", "a"}));
    scores->Value()->erase("b");
    scores->Save();
    EXPECT_EQ(Stored("Scores"), R"({"a":1})") << "the plain dictionary is what is stored";
}

}  // namespace
