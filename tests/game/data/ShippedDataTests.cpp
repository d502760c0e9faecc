/*
 * Checks the shipped designer data in two ways. Items, generators and tools are read through
 * DataAccessor, so they have passed the game's own loading before their rows are examined; the
 * password check instead walks the raw files of the resources folder. Item assets are looked up by
 * the text of their enum value, while generators and tools each have one asset fetched by class
 * alone. The item files also set the limit for the generators, whose yields may only name levels
 * that exist there.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/reflect/Json.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/DataAccessor.h"
#include "game/data/DataAssetResourceGenerator.h"
#include "game/data/DataAssetResourceItems.h"
#include "game/data/DataAssetTool.h"
#include "tests/game/data/DataFixture.h"

// The designer data the game ships with, as the game loads it.
namespace data_test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Zelk::Data::DataAccessor;

class ShippedDataTest : public DataTest {};

// One row is one level, so valid levels run from 0 to this count minus 1.
int LevelsOf(ResourceItemType type) {
    return static_cast<int>(
        DataAccessor::GetData<Data::DataAssetResourceItems>(std::string(ToString(type)))->Data().size());
}

TEST_F(ShippedDataTest, EveryItemTypeHasNamedLevelsWithTheirOwnPictureAndModel) {
    // Opened before the data is initialized, so the check at the end of the test also covers
    // errors from loading and not just those from building the models.
    LogCapture log;
    DataAccessor::Initialize();
    ASSERT_TRUE(DataAccessor::IsInitialized());
    for (ResourceItemType type : AllResourceItemTypes) {
        if (type == ResourceItemType::Undefined) continue;
        SCOPED_TRACE(std::string(ToString(type)));
        auto asset = DataAccessor::GetData<Data::DataAssetResourceItems>(std::string(ToString(type)));
        // The asset was found by its name; this confirms that its own type field agrees, which a
        // file copied from another item and left half edited would fail.
        EXPECT_EQ(asset->ItemType(), type);
        ASSERT_GE(asset->Data().size(), 3u) << "too few levels to merge through";
        // Points at the row of the level below, and is null for level 0. Only neighbouring levels
        // are compared, as those are the two a merge shows one after the other.
        const Data::DataResourceItem* previous = nullptr;
        for (const auto& row : asset->Data()) {
            SCOPED_TRACE(row.Name);
            EXPECT_FALSE(row.Name.empty());
            EXPECT_FALSE(row.Description.empty());
            ASSERT_NE(row.ItemSprite, nullptr);
            ASSERT_NE(row.RendererObject, nullptr);
            if (previous) {
                EXPECT_NE(row.ItemSprite, previous->ItemSprite) << "two levels share a picture";
                EXPECT_NE(row.RendererObject, previous->RendererObject) << "two levels share a model";
                EXPECT_NE(row.Name, previous->Name);
            }
            // Building the object goes further than checking that the template was found: it must
            // also produce at least one mesh renderer.
            engine::GameObject* model = engine::Instantiate(row.RendererObject);
            ASSERT_NE(model, nullptr);
            EXPECT_FALSE(model->GetComponentsInChildren<engine::MeshRenderer>(true).empty());
            previous = &row;
        }
    }
    // The streamed part runs only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();
}

TEST_F(ShippedDataTest, EveryGeneratorKindIsHarvestableWithTheRightToolAndYieldsRealItems) {
    struct Case {
        ResourceGeneratorType kind;
        ToolType tool;
    };
    const Case cases[] = {
        {ResourceGeneratorType::Tree, ToolType::Axe},
        {ResourceGeneratorType::StoneDeposit, ToolType::Pickaxe},
        {ResourceGeneratorType::IronDeposit, ToolType::Pickaxe},
        {ResourceGeneratorType::GoldDeposit, ToolType::Pickaxe},
        {ResourceGeneratorType::RedBerryBush, ToolType::Hands},
        {ResourceGeneratorType::BonePile, ToolType::Hands},
    };
    // Fetched without a key because all generator kinds are rows of one asset, unlike the items,
    // which have an asset per type.
    const auto& rows = DataAccessor::GetData<Data::DataAssetResourceGenerator>()->Data();
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(ToString(test.kind)));
        const Data::DataResourceGenerator* row = nullptr;
        // The search runs on after a match, so if a kind had two rows the last one would be
        // examined.
        for (const auto& candidate : rows)
            if (candidate.resourceGeneratorType == test.kind) row = &candidate;
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->harvestTool, test.tool);
        EXPECT_GT(row->health, 0);
        ASSERT_FALSE(row->itemYields.empty());
        for (const auto& yield : row->itemYields) {
            EXPECT_GT(yield.Quantity(), 0);
            // Ties the generator table to the item files: with three rows for an item type, a
            // yield may name level 0, 1 or 2, and a yield of level 3 fails.
            EXPECT_LT(yield.ItemLevel(), LevelsOf(yield.ItemType()));
        }
        // The generator takes its look from the template's root: a visual component and something to see.
        ASSERT_NE(row->resourceGeneratorVisual, nullptr);
        // Reads the template's JSON without building it, and position matters: the visual must be
        // the root's first component, and the mesh renderer the first component of the first
        // child.
        const auto& root = row->resourceGeneratorVisual->Root();
        EXPECT_EQ(root["components"][0]["type"], "ResourceGeneratorVisual");
        EXPECT_EQ(root["children"][0]["components"][0]["type"], "MeshRenderer");
    }
}

TEST_F(ShippedDataTest, EveryToolHasAPictureAndASwingAndNoAssetCarriesASecret) {
    const auto& tools = DataAccessor::GetData<Data::DataAssetTool>()->Data();
    // Hands is listed with the real tools, so it too needs a row with a sprite and the Chop
    // action.
    for (ToolType tool : {ToolType::Axe, ToolType::Pickaxe, ToolType::Sword, ToolType::Hands}) {
        SCOPED_TRACE(std::string(ToString(tool)));
        const Data::DataTool* row = nullptr;
        for (const auto& candidate : tools)
            if (candidate.toolType == tool) row = &candidate;
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->sprite, nullptr);
        EXPECT_EQ(row->playerActionType, PlayerActionType::Chop);
    }
    // The web service's settings are the designer's, kept out of the shipped folder altogether.
    for (const auto& asset : DataAccessor::LoadedDataStore()->DataAssets()) {
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->GetConnectionData(), nullptr);
    }
}

// Any member named like a password, anywhere in a JSON document, that holds a non-empty text.
void FindPasswords(const engine::Json& json, const std::string& where, std::vector<std::string>& found) {
    // Goes down through objects and arrays and adds its finds to the caller's list. Plain values
    // end the descent. `where` is passed on unchanged, so a find names the file and the member but
    // not the path between them.
    if (json.is_object()) {
        for (const auto& [name, member] : json.items()) {
            // Matching is done on a lower-case copy, so "dbPassword" and "PASSWORD" both count
            // while the report keeps the original spelling. The cast to unsigned char is needed
            // because std::tolower is undefined for negative values.
            std::string lower = name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // An empty text is allowed, so a settings field may stay in the file as long as it is
            // blank.
            if (lower.find("password") != std::string::npos && member.is_string() &&
                !member.get<std::string>().empty())
                found.push_back(where + ": " + name);
            FindPasswords(member, where, found);
        }
    } else if (json.is_array()) {
        for (const auto& element : json) FindPasswords(element, where, found);
    }
}

TEST_F(ShippedDataTest, NoShippedFileHoldsAPassword) {
    std::vector<std::string> found;
    std::size_t read = 0;
    // Walks the folder instead of the data store, so a file that no asset refers to is checked as
    // well.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::Resources::Root())) {
        if (!entry.is_regular_file()) continue;
        const auto extension = entry.path().extension();
        if (extension != ".json" && extension != ".txt") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        ++read;
        // The arguments mean no callback, no exceptions and comments allowed. Text that is not
        // JSON, as a .txt file may be, comes back discarded and is skipped.
        auto json = engine::Json::parse(text.str(), nullptr, false, true);
        if (!json.is_discarded()) FindPasswords(json, entry.path().string(), found);
    }
    // Guards against a pass that proves nothing, when the folder is empty or the wrong one and no
    // file was read.
    EXPECT_GT(read, 0u);
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
}  // namespace data_test
