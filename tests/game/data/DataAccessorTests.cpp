/*
 * Checks how DataAccessor finds an asset by class and variant in the store Zelk/DataStore.json
 * under a test's root. The lookup is built by Initialize or by the first GetData; the first asset
 * with a given class and variant stays and a later one is logged. Faults met while building are
 * logged and passed over, while a query that finds nothing throws DataLookupError to its caller.
 * Each fixture picks another root, so the tests differ in the data they run on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/ClassBuilder.h"
#include "game/data/DataAccessor.h"
#include "game/data/DataAssetResourceItems.h"
#include "game/data/DataAssetTool.h"
#include "tests/game/data/DataFixture.h"

namespace data_test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Zelk::Data::BaseDataAsset;
using Zelk::Data::DataAccessor;
using Zelk::Data::DataLookupError;

// The variant is an ordinary field filled from the asset's data, so a fixture file decides under
// which key its asset is stored.
class VariantTestAsset : public BaseDataAsset {
public:
    std::string variant;
    std::string label;
    std::string Variant() const override { return variant; }
};
// Adds no members, yet is a class of its own to the lookup: asking for it without a variant
// answers autumn, while asking for its base the same way answers plain.
class SeasonalTestAsset : public VariantTestAsset {};

class SmallStoreTest : public DataTest {
protected:
    std::filesystem::path Root() override { return FixtureRoot("Small"); }
};

class VariantStoreTest : public DataTest {
protected:
    std::filesystem::path Root() override { return FixtureRoot("Variants"); }
    // Both classes have to be known to the registry before assets of them can be loaded from data.
    // The second takes its fields from the first through Base.
    void RegisterExtraTypes(engine::TypeRegistry& types) override {
        types.Class<VariantTestAsset>("VariantTestAsset")
            .Base<BaseDataAsset>()
            .Field("variant", &VariantTestAsset::variant)
            .Field("label", &VariantTestAsset::label);
        types.Class<SeasonalTestAsset>("SeasonalTestAsset").Base<VariantTestAsset>();
    }
};

class NoStoreTest : public DataTest {
protected:
    std::filesystem::path Root() override { return FixtureRoot(""); }
};

TEST_F(VariantStoreTest, VariantsAreLookedUpExactlyAndTheEmptyOneIsTheDefault) {
    // Opened before the first query, since that query builds the lookup and so logs the doubled
    // variant.
    LogCapture log;
    EXPECT_EQ(DataAccessor::GetData<VariantTestAsset>("summer")->label, "first summer");
    EXPECT_EQ(DataAccessor::GetData<VariantTestAsset>("winter")->label, "winter");
    EXPECT_EQ(DataAccessor::GetData<VariantTestAsset>()->label, "plain");
    // A class without an empty variant answers with the first one the store lists.
    EXPECT_EQ(DataAccessor::GetData<SeasonalTestAsset>()->label, "autumn");
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Trying to cache data asset of type VariantTestAsset but a matching type of data asset "
                     "(VariantTestAsset) with the same VariantId is already cached."));
}

TEST_F(SmallStoreTest, MissingDataIsAnErrorToTheCaller) {
    struct Case {
        const char* name;
        std::function<void()> ask;
        const char* message;
    };
    const Case cases[] = {
        {"missing variant", [] { DataAccessor::GetData<Data::DataAssetResourceItems>("Ruby"); },
         "Could not find DataAsset of type DataAssetResourceItems with variant Ruby"},
        {"missing class with a variant", [] { DataAccessor::GetData<VariantTestAsset>("summer"); },
         "Could not find DataAsset of type VariantTestAsset with variant summer"},
        {"missing class", [] { DataAccessor::GetData<VariantTestAsset>(); },
         "Could not find DataAsset of type VariantTestAsset"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        try {
            test.ask();
            // Reached when ask returns without throwing. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << "no error";
        } catch (const DataLookupError& error) {
            // Compared by its beginning, because the message goes on to name the store file.
            EXPECT_TRUE(std::string(error.what()).starts_with(test.message)) << error.what();
        }
    }
}

// Entry 1 of the store repeats a variant, and entries 2 and 3 cannot be loaded, one for a missing
// file and one for bad JSON. Each is logged with its index, and the lookup still counts as
// initialized.
TEST_F(SmallStoreTest, BadEntriesAreReportedWithFileAndPathAndTheRestLoads) {
    LogCapture log;
    DataAccessor::Initialize();
    EXPECT_TRUE(DataAccessor::IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Small/Zelk/DataStore.json: dataAssets[2]: expected the resources path of a "
                             "BaseDataAsset asset; 'Missing/Nothing' was not found"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Small/Broken/Malformed.json: not valid JSON"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Small/Zelk/DataStore.json: dataAssets[3]: expected the resources "
                             "path of a BaseDataAsset asset; 'Broken/Malformed' was not found"));
    // The first asset of a type wins; the assets after the broken entries are there.
    EXPECT_EQ(DataAccessor::GetData<Data::DataAssetResourceItems>("Wood")->GetData(0).Name, "Twig");
    // A MaxLevel of 1 means two rows, level 0 and level 1.
    EXPECT_EQ(DataAccessor::GetData<Data::DataAssetResourceItems>("PurpleBerry")->MaxLevel(), 1);
    EXPECT_EQ(DataAccessor::GetData<Data::DataAssetTool>()->Data().size(), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Trying to cache data asset of type DataAssetResourceItems but a matching type of data "
                     "asset (DataAssetResourceItems) with the same VariantId is already cached."));
}

// A designer reading the log must be able to open the file at fault: every message names it.
TEST_F(SmallStoreTest, EveryDataErrorNamesTheFileAtFault) {
    LogCapture log;
    DataAccessor::Initialize();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Small/Zelk/DataStore.json: dataAssets[1] (Small/Items/WoodAgain.json): Trying to "
                     "cache data asset of type DataAssetResourceItems"));
    struct Case {
        const char* name;
        std::function<void()> ask;
        // The part of the message that names the file at fault: the store when an asset is
        // missing, the asset's own file when a level is.
        const char* file;
    };
    const Case cases[] = {
        {"missing variant", [] { DataAccessor::GetData<Data::DataAssetResourceItems>("Ruby"); },
         "with variant Ruby in Small/Zelk/DataStore.json"},
        {"missing class", [] { DataAccessor::GetData<VariantTestAsset>(); },
         "the data store Small/Zelk/DataStore.json lists none"},
        {"level beyond the data",
         [] { DataAccessor::GetData<Data::DataAssetResourceItems>("Wood")->GetData(7); },
         "Small/Items/Wood.json: Wood has no level 7"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        try {
            test.ask();
            ADD_FAILURE() << "no error";
        } catch (const DataLookupError& error) {
            EXPECT_NE(std::string(error.what()).find(test.file), std::string::npos) << error.what();
        }
    }
}

// The two entry points fail differently: Initialize returns after logging, while GetData throws to
// whoever asked. Neither may mark the lookup as initialized, so that no caller takes an empty
// lookup for a filled one.
TEST_F(NoStoreTest, AMissingStoreLeavesTheLookupUnbuiltAndTellsEachCaller) {
    int told = 0;
    // Subscribed before Initialize, so a notice sent in spite of the failure would be counted.
    DataAccessor::OnInitialized.Add([&told] { ++told; });
    LogCapture log;
    DataAccessor::Initialize();  // at load time: logged, start-up goes on
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not load the DataStore from \"Zelk/DataStore.json\""));
    EXPECT_FALSE(DataAccessor::IsInitialized());
    EXPECT_THROW(DataAccessor::GetData<Data::DataAssetTool>(), DataLookupError);
    EXPECT_FALSE(DataAccessor::IsInitialized());
    EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace data_test
