/*
 * Checks how the registry lists classes by base, what a repeated name does, and how operations are
 * called by name on live objects. The registry tests need no objects. OperationTest adds a player
 * with a Health and a Label, calls them through InvokeOperation, and compares both the returned
 * bool and the state left behind. A call that does not fit has to return false, log the reason and
 * change nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace reflect_test {
namespace {

using engine::LogLevel;
using engine::OperationArgument;

// Turns type pointers into names, so a failed comparison prints readable lists and still checks
// their order.
std::vector<std::string> Names(const std::vector<const engine::TypeInfo*>& types) {
    std::vector<std::string> names;
    for (const auto* type : types) names.push_back(type->Name());
    return names;
}

using RegistryTest = ReflectTest;

TEST_F(RegistryTest, ConcreteClassesOfABaseOrInterfaceComeInRegistrationOrder) {
    struct Case {
        const char* base;
        std::vector<std::string> expected;
    };
    // Abstract types are left out, a concrete class such as Circle counts as one of its own, and
    // an unknown name gives an empty list. Barrel is missing under Behaviour because it derives
    // from Component directly.
    const Case cases[] = {
        {"Shape", {"Circle", "Square"}},
        {"IDamageable", {"Health", "Barrel"}},
        {"Behaviour", {"Health", "Label", "Everything"}},
        {"Component", {"Health", "Label", "Everything", "Barrel"}},
        {"DataObject", {"StoreData", "OtherData"}},
        {"Circle", {"Circle"}},
        {"NoSuchClass", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.base);
        EXPECT_EQ(Names(registry.ConcreteTypesOf(test.base)), test.expected);
    }
}

TEST_F(RegistryTest, RegisteringANameTwiceIsRefusedAndKeepsTheFirst) {
    engine::LogCapture capture;
    // The chained Field call runs even though the name is refused, so the builder must remain
    // usable after a refusal.
    registry.Class<Unrelated>("Spawn").Field("x", &Unrelated::x);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "The type name 'Spawn' is registered twice"));
    // Checked from both sides: the name still leads to the first type, and Unrelated keeps the
    // name it was first given.
    EXPECT_EQ(registry.Find("Spawn")->Type(), std::type_index(typeid(Spawn)));
    EXPECT_EQ(registry.Find<Unrelated>()->Name(), "Unrelated");
}

class OperationTest : public ReflectTest {
protected:
    // The base goes first so that the engine and the installed registry exist before any object is
    // created.
    void SetUp() override {
        ReflectTest::SetUp();
        player = engine::GameObject::Create("Player");
        health = player->AddComponent<Health>();
        label = player->AddComponent<Label>();
    }
    engine::GameObject* player = nullptr;
    Health* health = nullptr;
    Label* label = nullptr;
};

TEST_F(OperationTest, OperationsAreCalledByNameThroughBasesAndInterfaces) {
    // The steps build on each other: 10 plus 1 is 11, and the damage of 3 then leaves 8.
    EXPECT_TRUE(engine::InvokeOperation(*health, "Heal"));
    EXPECT_FLOAT_EQ(health->hitPoints, 11.0f);
    // Declared on the interface; a whole number widens to the float parameter.
    EXPECT_TRUE(engine::InvokeOperation(*health, "TakeDamage", OperationArgument::FromInt(3)));
    EXPECT_FLOAT_EQ(health->hitPoints, 8.0f);
    // Declared on Component, two classes up.
    EXPECT_TRUE(engine::InvokeOperation(*label, "SetEnabled", OperationArgument::FromBool(false)));
    EXPECT_FALSE(label->Enabled());
    EXPECT_TRUE(engine::InvokeOperation(*label, "SetText", OperationArgument::FromString("hi")));
    EXPECT_EQ(label->text, "hi");
    EXPECT_TRUE(engine::InvokeOperation(*player, "SetActive", OperationArgument::FromBool(false)));
    EXPECT_FALSE(player->ActiveSelf());
}

TEST_F(OperationTest, OperationsThatDoNotFitAreReportedAndNotCalled) {
    struct Case {
        const char* operation;
        OperationArgument argument;
        const char* message;
    };
    const Case cases[] = {
        {"Heal", OperationArgument::FromInt(1), "Health.Heal takes no argument, not the int 1"},
        {"TakeDamage", OperationArgument::FromString("lots"),
         "Health.TakeDamage takes a float, not the string \"lots\""},
        {"TakeDamage", OperationArgument(), "Health.TakeDamage takes a float, not no argument"},
        {"Jump", OperationArgument(), "Health has no operation named 'Jump'"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.operation);
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        engine::LogCapture capture;
        EXPECT_FALSE(engine::InvokeOperation(*health, test.operation, test.argument));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, test.message))
            << capture.Messages(LogLevel::Error).size();
        // One Health serves the whole table, so a call that slipped through would show up: a Heal
        // would leave 11.
        EXPECT_FLOAT_EQ(health->hitPoints, 10.0f);
    }
}

}  // namespace
}  // namespace reflect_test
