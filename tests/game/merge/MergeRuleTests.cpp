/*
 * Checks the rule for merging two items, and the record that describes an item, against the small
 * data store. One table runs CanMerge and TryMerge on the same pairs, so the plain answer and the
 * one that also yields a record must agree. The other tests cover a type without data, the lookup
 * of a record's row, and its JSON form.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"
#include "game/data/DataLookupError.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeResultCalculator.h"
#include "tests/game/data/DataFixture.h"

namespace data_test {
namespace {

using Merge::MergeItemInfo;
using Merge::MergeResultCalculator;

// Wood has 3 levels in this store, PurpleBerry 2; Ruby has no asset.
class MergeRuleTest : public DataTest {
protected:
    std::filesystem::path Root() override { return FixtureRoot("Small"); }
};

TEST_F(MergeRuleTest, EqualItemsBelowTheirTypesMaximumMergeIntoTheNextLevelInTheSecondSlot) {
    struct Case {
        const char* name;
        MergeItemInfo a, b;
        bool merges;
    };
    // Levels count from 0, so Wood with 3 levels ends at 2 and PurpleBerry with 2 ends at 1. The
    // last case shows that the rule does not compare slots: two records with the same slot id
    // still merge.
    const Case cases[] = {
        {"first level", {0, ResourceItemType::Wood, 3}, {0, ResourceItemType::Wood, 7}, true},
        {"one below the maximum", {1, ResourceItemType::Wood, 3}, {1, ResourceItemType::Wood, 7}, true},
        {"at the maximum", {2, ResourceItemType::Wood, 3}, {2, ResourceItemType::Wood, 7}, false},
        {"other type's maximum",
         {1, ResourceItemType::PurpleBerry, 3},
         {1, ResourceItemType::PurpleBerry, 7},
         false},
        {"different levels", {0, ResourceItemType::Wood, 3}, {1, ResourceItemType::Wood, 7}, false},
        // Decided before any data lookup, so a type without an asset is no error here.
        {"different types", {0, ResourceItemType::Ruby, 3}, {0, ResourceItemType::Wood, 7}, false},
        {"same slot", {0, ResourceItemType::Wood, 3}, {0, ResourceItemType::Wood, 3}, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(MergeResultCalculator::CanMerge(test.a, test.b), test.merges);
        // Starts out pointing to a record, so the null check below proves that a refused merge
        // clears the pointer and does not just leave it alone.
        auto result = std::make_shared<MergeItemInfo>();
        EXPECT_EQ(MergeResultCalculator::TryMerge(test.a, test.b, result), test.merges);
        if (!test.merges) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Level(), test.a.Level() + 1);
        EXPECT_EQ(result->Type(), test.a.Type());
        // The merged item belongs where the second one lies: 3 dragged onto 7 ends in 7.
        EXPECT_EQ(result->SlotId(), test.b.SlotId());
    }
}

TEST_F(MergeRuleTest, ATypeWithoutDataCannotBeJudged) {
    MergeItemInfo ruby(0, ResourceItemType::Ruby, 1);
    std::shared_ptr<MergeItemInfo> result;
    // Both arguments are equal, so the answer depends on the type's highest level, which needs its
    // data. The missing asset throws here and is not reported as "cannot merge".
    EXPECT_THROW(MergeResultCalculator::CanMerge(ruby, ruby), Zelk::Data::DataLookupError);
    EXPECT_THROW(MergeResultCalculator::TryMerge(ruby, ruby, result), Zelk::Data::DataLookupError);
    EXPECT_THROW(ruby.Data(), Zelk::Data::DataLookupError);
}

TEST_F(MergeRuleTest, ARecordReadsItsRowShowsItsLevelFromOneAndPersistsItsThreeFields) {
    MergeItemInfo info(1, ResourceItemType::Wood, 4);
    EXPECT_EQ(info.Data().Name, "Branch");
    EXPECT_EQ(info.LevelReadable(), 2);
    EXPECT_EQ(MergeItemInfo(0, ResourceItemType::Wood, 0).LevelReadable(), 1);
    // Level 3 is one past Wood's last row, 2. The record can be created all the same; the error
    // comes only when its data is asked for.
    EXPECT_THROW(MergeItemInfo(3, ResourceItemType::Wood, 0).Data(), Zelk::Data::DataLookupError);

    engine::JsonWriter writer;
    engine::Json json = engine::WriteValue(info, writer);
    // The type is written by its name, while the text read below gives it as the number 10.
    // Reading must therefore accept numbers as well.
    EXPECT_EQ(json, engine::Json::parse(R"({"level": 1, "type": "Wood", "slotId": 4})"));
    MergeItemInfo read;
    engine::JsonReader reader("(test)");
    ASSERT_TRUE(
        engine::ReadValue(engine::Json::parse(R"({"level": 2, "type": 10, "slotId": 9})"), read, reader));
    EXPECT_EQ(read.Level(), 2);
    EXPECT_EQ(read.Type(), ResourceItemType::Coconut);
    EXPECT_EQ(read.SlotId(), 9);
}

}  // namespace
}  // namespace data_test
