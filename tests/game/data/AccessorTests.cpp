/*
 * Checks the item, generator and tool accessors, which keep caches of their own filled from the
 * assets that DataAccessor looks up. A query for a known type answers from the cache, and one for
 * an unknown type or level throws DataLookupError. The caches are shared static state, and
 * start-up may run the initializers in different orders, so the first tests run one set of queries
 * after each order. The others read the shipped data and a small fixture with gaps and a doubled
 * row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Sprite.h"
#include "game/data/BaseDataAsset.h"
#include "game/data/DataAccessor.h"
#include "game/data/DataAssetTool.h"
#include "game/data/ResourceGeneratorDataAccessor.h"
#include "game/data/ResourceItemDataAccessor.h"
#include "game/data/ToolDataAccessor.h"
#include "game/scene/SceneLoader.h"
#include "tests/game/data/DataFixture.h"

namespace data_test {
namespace {

using Data::ResourceGeneratorDataAccessor;
using Data::ResourceItemDataAccessor;
using Data::ToolDataAccessor;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
using Zelk::Data::DataAccessor;
using Zelk::Data::DataLookupError;

void InitializeLookup() {
    DataAccessor::Initialize();
}
void InitializeAccessors() {
    ResourceItemDataAccessor::Initialize();
    ResourceGeneratorDataAccessor::Initialize();
    ToolDataAccessor::Initialize();
}

struct StartOrder {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores
    // and wants no duplicates.
    const char* name;
    // Runs inside the test body, after the fixture has been set up, not when the parameters are
    // built.
    std::function<void()> start;
};

class AccessorOrderTest : public DataTest, public ::testing::WithParamInterface<StartOrder> {};

TEST_P(AccessorOrderTest, AccessorsAnswerWhateverOrderTheInitializersRan) {
    LogCapture log;
    GetParam().start();
    EXPECT_EQ(ResourceItemDataAccessor::GetSprite(ResourceItemType::Wood, 0),
              Resources::Load<engine::Sprite>("Sprites/Items/Wood_0"));
    EXPECT_EQ(ResourceGeneratorDataAccessor::GetHealth(ResourceGeneratorType::Tree), 3);
    EXPECT_EQ(ResourceGeneratorDataAccessor::GetHarvestTool(ResourceGeneratorType::Tree), ToolType::Axe);
    EXPECT_EQ(ToolDataAccessor::GetPlayerActionType(ToolType::Axe), PlayerActionType::Chop);
    // Asked after the queries above, because in the case with an empty start it is those queries
    // that fill the caches.
    EXPECT_TRUE(ResourceItemDataAccessor::HasInitializedData());
    EXPECT_TRUE(ResourceGeneratorDataAccessor::HasInitializedData());
    EXPECT_TRUE(ToolDataAccessor::HasInitializedData());
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, AccessorOrderTest,
    ::testing::Values(StartOrder{"LookupFirst",
                                 [] {
                                     InitializeLookup();
                                     InitializeAccessors();
                                 }},
                      StartOrder{"AccessorsFirst",
                                 [] {
                                     // The accessors run before the lookup has been initialized,
                                     // so they have to build it themselves or wait for it.
                                     InitializeAccessors();
                                     InitializeLookup();
                                 }},
                      // A component created with the first scene asks before any initializer ran.
                      StartOrder{"FirstUseBeforeAnyInitializer", [] {}},
                      StartOrder{"AccessorsThenTheFirstSceneWithoutTheLookup",
                                 [] {
                                     // SceneLoader is set up first and its hook invoked last, so
                                     // accessors that put off their work until the first scene are
                                     // covered. The lookup's own initializer is not called here.
                                     Zelk::SceneLoader::Initialize();
                                     InitializeAccessors();
                                     Zelk::SceneLoader::LoadedFirstValidSceneAction.Invoke();
                                 }}),
    [](const ::testing::TestParamInfo<StartOrder>& info) { return std::string(info.param.name); });

class ShippedAccessorTest : public DataTest {};

// Five rows give levels 0 to 4. Asking for 5, the row count, or for -1 throws, so a level is not
// clamped to the nearest row.
TEST_F(ShippedAccessorTest, LevelsRunFromZeroToTheLastRowAndNothingElseAnswers) {
    auto coal = DataAccessor::GetData<Data::DataAssetResourceItems>("Coal");
    ASSERT_EQ(coal->Data().size(), 5u);
    EXPECT_EQ(coal->MaxLevel(), 4);
    EXPECT_EQ(ResourceItemDataAccessor::GetRendererObject(ResourceItemType::Coal, 4),
              Resources::Load<engine::Template>("Prefabs/Items/Coal_4"));
    EXPECT_EQ(ResourceItemDataAccessor::GetSprite(ResourceItemType::Coal, 4), coal->GetData(4).ItemSprite);
    EXPECT_THROW(ResourceItemDataAccessor::GetRendererObject(ResourceItemType::Coal, 5), DataLookupError);
    EXPECT_THROW(ResourceItemDataAccessor::GetSprite(ResourceItemType::Coal, -1), DataLookupError);
    EXPECT_THROW(ResourceItemDataAccessor::GetSprite(ResourceItemType::Undefined, 0), DataLookupError);
    EXPECT_EQ(ResourceItemDataAccessor::CachedDataLookup().count(ResourceItemType::Undefined), 0u);
    EXPECT_THROW(ToolDataAccessor::GetSprite(ToolType::Undefined), DataLookupError);
}

class SmallAccessorTest : public DataTest {
protected:
    std::filesystem::path Root() override { return FixtureRoot("Small"); }
};

TEST_F(SmallAccessorTest, MissingAndDoubledRowsAreReportedAndTheRestIsCached) {
    LogCapture log;
    InitializeLookup();
    InitializeAccessors();
    // Item types without an asset are reported one by one; the types after them are still cached.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Could not find DataAsset of type DataAssetResourceItems with variant Stone"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Could not find DataAsset of type DataAssetResourceItems with variant Coconut"));
    // Collected into a set, so the comparison does not hang on the cache's order, and an extra
    // type fails it as well as a missing one.
    std::set<ResourceItemType> cached;
    for (const auto& [type, rows] : ResourceItemDataAccessor::CachedDataLookup()) cached.insert(type);
    EXPECT_EQ(cached, (std::set<ResourceItemType>{ResourceItemType::Wood, ResourceItemType::PurpleBerry}));
    EXPECT_EQ(ResourceItemDataAccessor::CachedDataLookup().at(ResourceItemType::Wood)->at(0).Name, "Twig");
    // Stone was already reported while the caches were filled; a caller who asks for it still gets
    // an error of its own.
    EXPECT_THROW(ResourceItemDataAccessor::GetSprite(ResourceItemType::Stone, 0), DataLookupError);

    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Small/Generators.json: data[1].resourceGeneratorType: Tree is listed twice; the first "
                     "row is kept"));
    EXPECT_EQ(ResourceGeneratorDataAccessor::GetHealth(ResourceGeneratorType::Tree), 3);
    EXPECT_EQ(ResourceGeneratorDataAccessor::GetItemYields(ResourceGeneratorType::Tree).at(0).Quantity(), 2);
    EXPECT_EQ(ResourceGeneratorDataAccessor::GetHarvestTool(ResourceGeneratorType::BonePile),
              ToolType::Hands);
    EXPECT_THROW(ResourceGeneratorDataAccessor::GetHealth(ResourceGeneratorType::StoneDeposit),
                 DataLookupError);
    EXPECT_THROW(ToolDataAccessor::GetPlayerActionType(ToolType::Sword), DataLookupError);
}

// The starting indent of 1 gives the single leading space. The members of connectionData are set
// in by two more, and the fields of the row stand at four.
TEST_F(SmallAccessorTest, PrintPropertiesDumpsFieldsInOrderAndMasksThePassword) {
    auto tools = DataAccessor::GetData<Data::DataAssetTool>();
    // Created after the asset is fetched, so messages from loading do not mix with the printed
    // lines.
    LogCapture log;
    Zelk::Data::BaseDataAsset::PrintProperties(tools, 1);
    const std::vector<std::string> expected = {
        " enableDownloadOptions: false",
        " connectionData:",
        "   webServiceUrl: https://example.invalid/sheet",
        "   servicePassword: ********",
        " spreadsheetUrl: ",
        " tableName: Tools",
        "    toolType: Axe",
        "    sprite: ",
        "    playerActionType: Chop",
    };
    EXPECT_EQ(log.Messages(LogLevel::Info), expected);
    // Goes through entries of every level, so the password may not turn up in a warning or an
    // error either.
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find("hunter2"), std::string::npos);
    // A null asset is accepted and prints nothing; the count stays at 9 lines.
    Zelk::Data::BaseDataAsset::PrintProperties(static_cast<const Data::DataAssetTool*>(nullptr), 0);
    EXPECT_EQ(log.Messages(LogLevel::Info).size(), expected.size());
}

}  // namespace
}  // namespace data_test
