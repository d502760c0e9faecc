// Designer values outside their ranges are clamped at load, each with the file and the JSON path that
// holds it, so a bad row can neither hang a burst nor leave a generator that cannot be depleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/ResourceGeneratorDataAccessor.h"
#include "tests/game/data/DataFixture.h"

namespace data_test {
namespace {

using Data::ResourceGeneratorDataAccessor;
using engine::LogCapture;
using engine::LogLevel;

class RangesAccessorTest : public DataTest {
protected:
    std::filesystem::path Root() override { return FixtureRoot("Ranges"); }
};

// Reads the quantities back through the accessor in yield order, so the result shows the values
// after clamping and not those written in the fixture file.
std::vector<int> Quantities(ResourceGeneratorType type) {
    std::vector<int> quantities;
    for (const auto& yield : ResourceGeneratorDataAccessor::GetItemYields(type))
        quantities.push_back(yield.Quantity());
    return quantities;
}

TEST_F(RangesAccessorTest, OutOfRangeGeneratorValuesAreClampedAndNamedWithTheirPlace) {
    // The capture has to be open before the first accessor call below, or messages logged while
    // the data is read would be missed.
    LogCapture log;
    struct Case {
        ResourceGeneratorType type;
        std::vector<int> quantities;
        int health;
    };
    // For the stone deposit, health -5 becomes 1 and the first quantity -3 becomes 0. The second
    // stays 15, and the third, also 15, is cut to 5: its reported range of 0 to 5 is what 20
    // leaves after the 0 and 15 before it. The tree's 10000 becomes 20.
    const Case cases[] = {
        {ResourceGeneratorType::Tree, {20}, 3},
        {ResourceGeneratorType::StoneDeposit, {0, 15, 5}, 1},
        {ResourceGeneratorType::BonePile, {2}, 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(ToString(test.type));
        EXPECT_EQ(Quantities(test.type), test.quantities);
        EXPECT_EQ(ResourceGeneratorDataAccessor::GetHealth(test.type), test.health);
    }
    EXPECT_EQ(
        ResourceGeneratorDataAccessor::GetItemYields(ResourceGeneratorType::StoneDeposit).at(0).ItemLevel(),
        0);
    for (const char* message :
         {"Ranges/Generators.json: data[0].itemYields[0].quantity: 10000 is outside 0 to 20",
          "Ranges/Generators.json: data[1].health: -5 is below 1 strike; clamped to 1",
          "Ranges/Generators.json: data[1].itemYields[0].quantity: -3 is outside",
          "Ranges/Generators.json: data[1].itemYields[0].itemLevel: -2 is below 0",
          "Ranges/Generators.json: data[1].itemYields[2].quantity: 15 is outside 0 to 5"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, message)) << message;
    // One error for the tree and four for the stone deposit. The accessor was asked several times
    // by now, so the exact count also shows that repeated reads do not report a fault again.
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 5u) << "the valid row says nothing";
}

}  // namespace
}  // namespace data_test
