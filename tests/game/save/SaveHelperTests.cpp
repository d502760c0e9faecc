/*
 * Checks the small helpers beside the save system: a lightweight JSON wrapper that treats
 * primitives as plain text and records as JSON, a deep copy, and text handed to a replaceable
 * clipboard. The wrapper turns malformed numbers into zero without an error, while an unsupported
 * primitive or a broken record throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/save/Clipboard.h"
#include "game/save/CopyHelper.h"
#include "game/save/LightweightJsonSerializerWrapper.h"
#include "tests/game/save/SaveTestTypes.h"

using namespace save_test;
using Save::LightweightJsonSerializerWrapper;
using Zelk::Helper::Clipboard;
using Zelk::Helper::CopyHelper;
using Zelk::Helper::MemoryClipboard;

namespace {

class SaveHelperTest : public SaveTest {};

TEST_F(SaveHelperTest, TheLightweightWrapperWritesPrimitivesAsPlainTextAndRecordsAsDataFileJson) {
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(42), "42");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(0.1f), "0.1");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(2.5), "2.5");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(true), "true");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson('c'), "c");
    // Text is written with no quotes and no escapes, so the output is not JSON;
    // FromJson<std::string> returns its input just as plainly.
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(std::string("a \"b\"")), "a \"b\"");
    // The vector is a list here, [1.0,2.0,3.0], where a save value stores an object with x, y and
    // z; the two forms are not interchangeable.
    Placement placement{{1, 2, 3}, {"t"}, nullptr};
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(placement),
              R"({"position":[1.0,2.0,3.0],"tags":["t"],"item":null})");
}

TEST_F(SaveHelperTest, TheLightweightWrapperParsesWhatItCanAndRefusesOtherPrimitives) {
    EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<int>(" 12 "), 12);
    // Trailing letters spoil the whole number: the result is 0, not 12, while the spaces around 12
    // above are accepted.
    EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<int>("12abc"), 0);
    EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<float>("0.1"), 0.1f);
    EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<double>("not a number"), 0.0);
    EXPECT_TRUE(LightweightJsonSerializerWrapper::FromJson<bool>("True"));
    EXPECT_FALSE(LightweightJsonSerializerWrapper::FromJson<bool>("yes"));
    EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<std::string>("[1, 2]"), "[1, 2]");
    try {
        LightweightJsonSerializerWrapper::FromJson<long long>("1");
        FAIL() << "expected an error for a primitive it does not handle";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Serializer doesn't handle primitive type: long long");
    }
    auto read = LightweightJsonSerializerWrapper::FromJson<Placement>(R"({"position":[4,5,6],"tags":["u"]})");
    EXPECT_EQ(read.position, glm::vec3(4, 5, 6));
    EXPECT_EQ(read.tags, std::vector<std::string>{"u"});
    EXPECT_THROW(LightweightJsonSerializerWrapper::FromJson<Placement>("{"), std::runtime_error);
}

TEST_F(SaveHelperTest, ADeepCopySharesNothingWithTheOriginal) {
    auto board =
        std::make_shared<ItemList>(ItemList{Item(1, ItemType::Wood, 3), Item(2, ItemType::Stone, 4)});
    auto copy = CopyHelper::DeepCopy(board);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->size(), 2u);
    EXPECT_NE(copy.get(), board.get());
    EXPECT_NE(copy->at(0).get(), board->at(0).get());
    EXPECT_EQ(copy->at(1)->type, ItemType::Stone);
    // Changing the original after the copy proves that the records were duplicated too, not just
    // the list of pointers.
    board->at(0)->slotId = 9;
    EXPECT_EQ(copy->at(0)->slotId, 3);
}

TEST_F(SaveHelperTest, CopiedTextGoesToTheClipboard) {
    auto memory = std::make_unique<MemoryClipboard>();
    // Taken before the move, which leaves the unique_ptr null; the pointer stays valid while
    // Clipboard keeps the object.
    auto* clipboard = memory.get();
    Clipboard::Set(std::move(memory));
    CopyHelper::CopyTextToClipboard("{\"saveStateEntries\":{}}");
    EXPECT_EQ(clipboard->Text(), "{\"saveStateEntries\":{}}");
}

}  // namespace
