/*
 * Checks that one constexpr table of names and values answers lookups in both directions, lists
 * its contents, and can be handed to a TypeRegistry as it stands. The enum's numbers have gaps and
 * are out of order, so code that used a number as an index, or sorted the table, would fail here.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/EnumNames.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// Numbers with gaps, listed out of numeric order, as enums that grew over time are.
enum class Weather { Sunny = 0, Rain = 5, Fog = 2 };

constexpr auto WeatherNames = std::to_array<engine::EnumName<Weather>>({
    {"Sunny", Weather::Sunny},
    {"Rain", Weather::Rain},
    {"Fog", Weather::Fog},
});

TEST(EnumNamesTest, OneTableNamesEachValueAndFindsItBackByItsExactName) {
    struct Case {
        Weather value;
        std::string_view name;
    };
    const Case cases[] = {
        {Weather::Sunny, "Sunny"},
        {Weather::Rain, "Rain"},
        {Weather::Fog, "Fog"},
        {static_cast<Weather>(3), "Unknown"},  // a number the table does not list
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.name));
        EXPECT_EQ(engine::NameIn(WeatherNames, test.value, "Unknown"), test.name);
    }
    EXPECT_EQ(engine::ValueIn(WeatherNames, "Rain"), Weather::Rain);
    EXPECT_EQ(engine::ValueIn(WeatherNames, "rain"), std::nullopt);
    // "Unknown" is only the fallback passed to NameIn above, not a row of the table, so it must
    // not be found as a name.
    EXPECT_EQ(engine::ValueIn(WeatherNames, "Unknown"), std::nullopt);
    // Evaluated at compile time, and in table order: Rain (5) stays ahead of Fog (2).
    static_assert(engine::ValuesIn(WeatherNames) == std::array{Weather::Sunny, Weather::Rain, Weather::Fog});
    EXPECT_EQ(engine::NamesInWords(WeatherNames), "Sunny, Rain or Fog");
}

TEST(EnumNamesTest, TheRegistryEntryMadeFromTheTableKeepsItsNamesNumbersAndOrder) {
    engine::TypeRegistry registry;
    registry.Enum("Weather", WeatherNames);
    const engine::EnumInfo* info = registry.FindEnum("Weather");
    ASSERT_NE(info, nullptr);
    const std::vector<std::pair<std::string, long long>> expected = {{"Sunny", 0}, {"Rain", 5}, {"Fog", 2}};
    EXPECT_EQ(info->Values(), expected);
    // Lookup by C++ type must reach the very same entry as lookup by name, hence the pointer
    // comparison.
    EXPECT_EQ(registry.FindEnum(std::type_index(typeid(Weather))), info);
}

}  // namespace
