/*
 * Pins the text a save value leaves in the store and what happens when that text is read again.
 * The table tests work under one shared key: a value is created, which loads what the store holds,
 * and is then saved again so that the rewritten text can be compared. Good text must come back
 * unchanged, bad text must give way to the default, and values that could not be read back must
 * throw before they reach the store. Further tests cover floating-point bits, type tags on boxed
 * values, and splitting a damaged list into raw pieces.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/save/JsonObjectSerializerWrapper.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveValueDateTime.h"
#include "game/save/SaveValueDictionary.h"
#include "game/save/SaveValueTypes.h"
#include "game/save/Serializer.h"
#include "tests/game/save/SaveTestTypes.h"

using namespace Zelk::Save;
using namespace save_test;
using Zelk::Serialization::BoxedValue;
using Zelk::Serialization::Dictionary;
using Zelk::Serialization::SerializableDateTime;
using Zelk::Serialization::Serializer;

namespace {

// Table rows share this key, so a row has to empty the store before it runs; otherwise the text of
// the row before it would be loaded.
constexpr const char* Key = "Key";

// Returns a factory instead of a finished value, so the value is created inside the row's turn,
// after the store was emptied. The argument is captured by copy; for a list or dictionary that
// copies the shared pointer, not the elements.
template <class V, class T>
std::function<std::shared_ptr<SaveValue<>>()> Holding(const T& value) {
    return [value] {
        auto saveValue = SaveValue<>::CreateInstance<V>(Key);
        saveValue->SetValue(value);
        return std::static_pointer_cast<SaveValue<>>(saveValue);
    };
}

template <class E>
std::shared_ptr<std::vector<E>> List(std::vector<E> elements) {
    return std::make_shared<std::vector<E>>(std::move(elements));
}

// Entries come as a vector of pairs so that their order is kept on the way in: the text expected
// for b, a is {"b":2,"a":1}, not sorted. A key given twice would keep the later value, because
// insertion goes through operator[].
template <class K, class V>
std::shared_ptr<Dictionary<K, V>> Dict(const std::vector<std::pair<K, V>>& entries) {
    auto dictionary = std::make_shared<Dictionary<K, V>>();
    for (auto& [key, value] : entries) (*dictionary)[key] = value;
    return dictionary;
}

struct ShapeCase {
    const char* kind;
    std::function<std::shared_ptr<SaveValue<>>()> make;
    const char* stored;
};

class SaveFormatTest : public SaveTest {};

// The stored texts are a file format: every value kind, byte for byte, and each reads back to itself.
TEST_F(SaveFormatTest, EveryValueKindIsStoredInItsFixedShapeAndReadsBack) {
    SaveManager::VariantIdCollection slots{{"10", "9"}};
    // The smallest int is spelled -2147483647 - 1 because the literal 2147483648 does not fit an
    // int. Whole floats keep a decimal part, 3.0f as 3.0. A dictionary with text keys becomes an
    // object; one with int keys becomes a list of Key and Value pairs, since JSON member names
    // must be text.
    const std::vector<ShapeCase> cases = {
        {"bool", Holding<SaveValueBool>(true), "true"},
        {"integer", Holding<SaveValueInt>(42), "42"},
        {"negative integer", Holding<SaveValueInt>(-2147483647 - 1), "-2147483648"},
        {"float", Holding<SaveValueFloat>(0.1f), "0.1"},
        {"whole float", Holding<SaveValueFloat>(3.0f), "3.0"},
        {"double", Holding<SaveValueDouble>(0.1), "0.1"},
        {"large double", Holding<SaveValueDouble>(1e300), "1e+300"},
        {"text", Holding<SaveValueString>(std::string("h\xc3\xa9 \"q\"\n")), "\"h\xc3\xa9 \\\"q\\\"\\n\""},
        {"2-component vector", Holding<SaveValueVector2>(glm::vec2(1.5f, -2.0f)), R"({"x":1.5,"y":-2.0})"},
        {"3-component vector", Holding<SaveValueVector3>(glm::vec3(1, 2, 3)), R"({"x":1.0,"y":2.0,"z":3.0})"},
        {"array vector", Holding<SaveValueArrayVector3>(glm::vec3(0.25f, 0, 0)),
         R"({"x":0.25,"y":0.0,"z":0.0})"},
        {"list", Holding<SaveValueListInt>(List<int>({1, 2, 3})), "[1,2,3]"},
        {"list of bool", Holding<SaveValueListBool>(List<bool>({true, false})), "[true,false]"},
        {"list of vectors", Holding<SaveValueListVector2>(List<glm::vec2>({{1, 2}})),
         R"([{"x":1.0,"y":2.0}])"},
        {"array", Holding<SaveValueArrayString>(List<std::string>({"a", "b"})), R"(["a","b"])"},
        {"empty list", Holding<SaveValueListFloat>(List<float>({})), "[]"},
        {"list of records, enum as its number",
         Holding<SaveValueItems>(List<std::shared_ptr<ItemInfo>>({Item(2, ItemType::Stone, 5)})),
         R"([{"level":2,"type":2,"slotId":5}])"},
        {"date", Holding<SaveValueDateTime>(std::make_shared<SerializableDateTime>(2024, 5, 1, 13, 2, 59)),
         R"({"year":2024,"month":5,"day":1,"hour":13,"minute":2,"second":59})"},
        {"record with vector, list and record fields",
         Holding<SaveValuePlacement>(std::make_shared<Placement>(
             Placement{{0.5f, 0, -1.25f}, {"a", "b"}, Item(1, ItemType::Wood, 0)})),
         R"({"position":{"x":0.5,"y":0.0,"z":-1.25},"tags":["a","b"],)"
         R"("item":{"level":1,"type":1,"slotId":0}})"},
        {"dictionary with text keys, in its order",
         Holding<SaveValueDictionaryStringInt>(Dict<std::string, int>({{"b", 2}, {"a", 1}})),
         R"({"b":2,"a":1})"},
        {"dictionary of records holding a date",
         Holding<SaveValueRewards>(
             Dict<std::string, RewardState>({{"daily", {3, SerializableDateTime(2024, 6, 2, 0, 0, 0)}}})),
         R"({"daily":{"collectStreak":3,)"
         R"("nextClaimDate":{"year":2024,"month":6,"day":2,"hour":0,"minute":0,"second":0}}})"},
        {"variant registry",
         Holding<SaveManager::SaveValueEstablishedVariantIdsByType>(
             Dict<std::string, SaveManager::VariantIdCollection>({{"MergeSlot", slots}})),
         R"({"MergeSlot":{"collection":["10","9"]}})"},
        {"dictionary with whole-number keys",
         Holding<SaveValueDictionaryIntString>(Dict<int, std::string>({{3, "c"}, {1, "a"}})),
         R"([{"Key":3,"Value":"c"},{"Key":1,"Value":"a"}])"},
        {"absent reference value", Holding<SaveValueListInt>(std::shared_ptr<std::vector<int>>()), ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        store->DeleteAll();
        auto written = row.make();
        written->Save();
        ASSERT_TRUE(store->HasKey(Key));
        EXPECT_EQ(Stored(Key), row.stored);

        // Capture starts before the value is created, because loading happens during creation and
        // a load error would be logged there.
        engine::LogCapture log;
        // typeid on a reference to a polymorphic object gives its dynamic class, so the registry
        // lookup finds the concrete kind although the pointer is to the common base.
        const auto& writtenValue = *written;
        auto read = SaveValue<>::CreateInstance(*registry->Find(typeid(writtenValue)), Key);
        ASSERT_TRUE(read);
        // The store is emptied after the read, so the text checked next can come from nowhere but
        // the value that was read.
        store->DeleteAll();
        read->Save();
        EXPECT_EQ(Stored(Key), row.stored) << "read back and written again";
        EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
    }
}

// Comparison is done on the bits, since == would accept 0.0 for -0.0 and so miss a lost sign.
TEST_F(SaveFormatTest, FloatsAndDoublesReadBackBitForBit) {
    // 16777217 is 2^24 + 1, one past what a float's 24-bit significand can hold exactly, so the
    // literal already rounds to 16777216; the text has to bring back that rounded float. The
    // smallest normal and subnormal values and the largest one cover the ends of the range.
    std::vector<float> floats = {0.1f,
                                 1.0f / 3.0f,
                                 16777217.0f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 -0.0f,
                                 123456.789f};
    // 9007199254740993 is 2^53 + 1 and rounds to 9007199254740992 in a double, the same edge as in
    // the float list. 2.2250738585072014e-308 is the smallest normal double and 5e-324 the
    // smallest subnormal.
    std::vector<double> doubles = {0.1,
                                   1.0 / 3.0,
                                   9007199254740993.0,
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min(),
                                   -0.0,
                                   5e-324,
                                   2.2250738585072014e-308};
    std::mt19937 random(20240601);  // a fixed seed: the same sweep every run
    for (int i = 0; i < 20000; ++i) {
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        double d = std::bit_cast<double>((static_cast<std::uint64_t>(random()) << 32) | random());
        // Patterns with all exponent bits set are infinities or NaN, which the serializer refuses
        // to write, so they are left out.
        if (std::isfinite(f)) floats.push_back(f);
        if (std::isfinite(d)) doubles.push_back(d);
    }
    for (float f : floats)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(Serializer::Deserialize<float>(Serializer::Serialize(f))),
                  std::bit_cast<std::uint32_t>(f))
            << Serializer::Serialize(f);
    for (double d : doubles)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(Serializer::Deserialize<double>(Serializer::Serialize(d))),
                  std::bit_cast<std::uint64_t>(d))
            << Serializer::Serialize(d);
}

struct BadCase {
    const char* problem;
    const char* valueClass;
    std::string stored;
    const char* savedAfter;  // what the next save writes: the default's text
};

// Stored text is outside input: whatever it holds, the value falls back to its default with the error
// logged, stays populated, and the next save replaces the bad text.
TEST_F(SaveFormatTest, UnreadableStoredTextIsLoggedAndFallsBackToTheDefault) {
    // Rows keep a bare pointer into this string through c_str(), so it must stay alive and
    // unchanged for as long as the table is used.
    const std::string zeroVector = R"({"x":0.0,"y":0.0,"z":0.0})";
    // The numeric limits are exceeded on purpose: 2147483648 is one more than the largest int,
    // 1e39 is above the float maximum of about 3.4e38, and 1e400 above the double maximum of about
    // 1.8e308. The list [1,2,3] is refused for a vector because a saved vector is an object with
    // x, y and z.
    const std::vector<BadCase> cases = {
        {"not JSON", "SaveValueInt", "abc", "0"},
        {"cut short", "SaveValueListInt", "[1,2", ""},
        {"trailing text", "SaveValueInt", "42 43", "0"},
        {"fraction for a whole number", "SaveValueInt", "3.5", "0"},
        {"beyond 32 bits", "SaveValueInt", "2147483648", "0"},
        {"beyond a float", "SaveValueFloat", "1e39", "0.0"},
        {"beyond a double", "SaveValueDouble", "1e400", "0.0"},
        {"number for a bool", "SaveValueBool", "1", "false"},
        {"number for text", "SaveValueString", "42", "\"\""},
        {"text not UTF-8", "SaveValueString", "\"\xff\"", "\"\""},
        {"vector missing a member", "SaveValueVector3", R"({"x":1,"y":2})", zeroVector.c_str()},
        {"vector in the data-file form", "SaveValueVector3", "[1,2,3]", zeroVector.c_str()},
        {"vector tagged as another kind", "SaveValueVector3", R"({"$type":"Vector2","x":1,"y":2,"z":3})",
         zeroVector.c_str()},
        {"object for a list", "SaveValueListInt", R"({"a":1})", ""},
        {"wrong element", "SaveValueListInt", R"([1,"2"])", ""},
        {"absent record inside a list", "SaveValueItems", R"([{"level":1,"type":1,"slotId":0},null])", ""},
        {"enum number with no value", "SaveValueItems", R"([{"level":1,"type":99,"slotId":0}])", ""},
        {"enum by name", "SaveValueItems", R"([{"level":1,"type":"Stone","slotId":0}])", ""},
        {"unknown record member", "SaveValueItems", R"([{"level":1,"colour":3}])", ""},
        {"record tagged as another record", "SaveValueItems", R"([{"$type":"RewardState","level":1}])", ""},
        {"month 13", "SaveValueDateTime",
         R"({"year":2024,"month":13,"day":1,"hour":0,"minute":0,"second":0})", ""},
        {"30 February", "SaveValueDateTime",
         R"({"year":2023,"month":2,"day":30,"hour":0,"minute":0,"second":0})", ""},
        {"hour 24", "SaveValueDateTime", R"({"year":2024,"month":1,"day":1,"hour":24,"minute":0,"second":0})",
         ""},
        {"nested date out of range", "SaveValueRewards",
         R"({"daily":{"collectStreak":1,"nextClaimDate":{"year":2024,"month":4,"day":31}}})", ""},
        {"list for text keys", "SaveValueDictionaryStringInt", "[1]", ""},
        {"whole-number key twice", "SaveValueDictionaryIntInt",
         R"([{"Key":1,"Value":1},{"Key":1,"Value":2}])", ""},
        {"entry without its value", "SaveValueDictionaryIntInt", R"([{"Key":1}])", ""},
        {"deeply nested", "SaveValueListInt", std::string(100000, '['), ""},
        {"beyond the size limit", "SaveValueListString", "[\"" + std::string(5 * 1024 * 1024, 'a') + "\"]",
         ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.problem);
        store->DeleteAll();
        store->SetString(Key, row.stored);
        engine::LogCapture log;
        // Creation loads the planted text; the failure must be logged here and must not escape as
        // an exception, or the test would end at this row.
        auto value = SaveValue<>::CreateInstance(*registry->Find(row.valueClass), Key);
        ASSERT_TRUE(value);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not load the save value 'Key'"));
        EXPECT_TRUE(value->IsPopulated()) << "the store held text";
        Zelk::Serialization::BoxedValue boxed;
        if (value->TryGetValueAsObject(boxed)) {
            engine::JsonWriter writer;
            EXPECT_EQ(boxed.Write(writer).dump(), row.savedAfter) << "the value is the default";
        }
        // SetValue is not called first: the fallback alone must be enough for the save to
        // overwrite the bad text.
        value->Save();
        EXPECT_EQ(Stored(Key), row.savedAfter);
    }
}

// A box can hold values of different kinds, so the text must name the kind. A vector puts its
// members beside the tag, while an int, list or dictionary goes under $content.
TEST_F(SaveFormatTest, ValuesOfAnyKindCarryATagThatReadsThemBack) {
    auto count = SaveValue<>::CreateInstance<SaveValueInt>("Count");
    count->SetValue(7);
    auto position = SaveValue<>::CreateInstance<SaveValueVector3>("Position");
    position->SetValue({1, 2, 3});
    auto items = SaveValue<>::CreateInstance<SaveValueItems>("Items");
    items->SetValue(List<std::shared_ptr<ItemInfo>>({Item(0, ItemType::Wood, 1)}));
    // This dictionary has a key spelled like the wrapper's own member. It must end up nested, as
    // "$content":{"$content":1}, so that reading takes off the outer one alone.
    auto odd = SaveValue<>::CreateInstance<SaveValueDictionaryStringInt>("Odd");
    odd->SetValue(Dict<std::string, int>({{"$content", 1}}));

    Dictionary<std::string, BoxedValue> entries;
    for (const auto& value : std::vector<std::shared_ptr<SaveValue<>>>{count, position, items, odd})
        ASSERT_TRUE(value->TryGetValueAsObject(entries[value->SaveKey()]));
    const std::string text = Serializer::Serialize(entries);
    EXPECT_EQ(text, R"({"Count":{"$type":"int","$content":7},)"
                    R"("Position":{"$type":"Vector3","x":1.0,"y":2.0,"z":3.0},)"
                    R"("Items":{"$type":"List<ItemInfo>","$content":[{"level":0,"type":1,"slotId":1}]},)"
                    R"("Odd":{"$type":"Dictionary<string,int>","$content":{"$content":1}}})");

    auto read = Serializer::Deserialize<Dictionary<std::string, BoxedValue>>(text);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(Serializer::Serialize(read), text);
    ASSERT_TRUE(read["Items"].Get<std::shared_ptr<ItemList>>());
    EXPECT_EQ(Serializer::Serialize(read["Items"]), R"([{"level":0,"type":1,"slotId":1}])")
        << "at the top level a value carries no tag";
}

TEST_F(SaveFormatTest, ATagMustNameAKindASaveValueHolds) {
    // A tag has to be a string, be known as a kind of value, and agree with the content: int with
    // "seven" fails although the tag itself is good. Text with no tag at all, such as 7, fails as
    // well because nothing says what to build.
    const std::vector<std::string> unreadable = {
        R"({"$type":"NoSuchKind","$content":1})",
        R"({"$type":"ItemInfo","level":1})",         // a record no save value holds on its own
        R"({"$type":"SaveValueInt","$content":1})",  // a class, not a kind of value
        R"({"$type":"int","$content":"seven"})",
        R"({"$type":"int"})",
        R"({"$type":3,"$content":1})",
        R"({"$content":1})",
        R"(7)",
    };
    for (const auto& text : unreadable) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Serializer::Deserialize<BoxedValue>(text), Zelk::Serialization::SerializationError);
    }
}

TEST_F(SaveFormatTest, WhatCannotBeReadBackIsNeverWritten) {
    auto speed = SaveValue<>::CreateInstance<SaveValueFloat>(Key);
    speed->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_THROW(speed->Save(), Zelk::Serialization::SerializationError);
    auto items = SaveValue<>::CreateInstance<SaveValueItems>("Items");
    // The good first record does not rescue the list: one null element makes the whole save throw,
    // just as a null element is refused on reading.
    items->SetValue(List<std::shared_ptr<ItemInfo>>({Item(1, ItemType::Wood, 0), nullptr}));
    EXPECT_THROW(items->Save(), Zelk::Serialization::SerializationError);
    auto unnamed = SaveValue<>::CreateInstance<SaveValueItems>("Unnamed");
    // The cast makes an enum number that no enumerator has. Reading refuses 99, so writing has to
    // refuse it as well.
    unnamed->SetValue(List<std::shared_ptr<ItemInfo>>({Item(1, static_cast<ItemType>(99), 0)}));
    EXPECT_THROW(unnamed->Save(), Zelk::Serialization::SerializationError);
    EXPECT_FALSE(store->HasKey(Key));
    EXPECT_FALSE(store->HasKey("Items"));
}

}  // namespace

// The board's salvage reads each record of a damaged list on its own, from the raw text.
TEST(TopLevelArrayElementsTest, SplitsTheRawTextAtTheTopLevelOnly) {
    using Zelk::Save::JsonObjectSerializerWrapper;
    using Elements = std::vector<std::string_view>;
    struct Case {
        const char* name;
        std::string text;
        // An empty optional means the text as a whole is not a list, which differs from a list
        // with no elements.
        std::optional<Elements> elements;
    };
    // The brackets, 99000 on either side, are balanced, so the element has a clear end. It must
    // come back whole as raw text, and the 7 after it must still be found.
    const std::string deep = std::string(99000, '[') + std::string(99000, ']');
    // Elements lose the spaces around them but keep their inside unchanged, broken or not: oops is
    // returned as it stands for the caller to judge, and two commas in a row give an empty
    // element, so later positions do not shift.
    const Case cases[] = {
        {"an empty list", " [ ] ", Elements{}},
        {"records with nested lists and objects", R"([{"a":[1,2]}, [3,{"b":4}] ,5])",
         Elements{R"({"a":[1,2]})", R"([3,{"b":4}])", "5"}},
        {"commas and brackets inside strings", R"(["x,]\"[", "y"])", Elements{R"("x,]\"[")", R"("y")"}},
        {"a damaged record beside good ones", R"([oops, 1])", Elements{"oops", "1"}},
        {"an empty record between commas", "[1,,2]", Elements{"1", "", "2"}},
        {"a record nested far too deeply", "[" + deep + ",7]", Elements{deep, "7"}},
        {"not a list", R"({"a":1})", std::nullopt},
        {"a list that never ends", "[1,2", std::nullopt},
        {"text after the list", "[1] 2", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(JsonObjectSerializerWrapper::TopLevelArrayElements(test.text), test.elements);
    }
}
