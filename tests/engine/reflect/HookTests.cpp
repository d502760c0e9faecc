/*
 * Follows hooks from their Json call lists to the operations they run on a small scene of two
 * objects with a component each. Load reads a call list and resolves its ids, so it must come
 * before Invoke. What ran is then seen in three places: the shared CallLog for the order, Health's
 * hitPoints for the arguments, and the captured log for refused or failing calls. Since CallLog
 * outlives a single hook, tests that invoke more than once clear it in between.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/reflect/Hook.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace reflect_test {
namespace {

using engine::GameObject;
using engine::Hook;
using engine::Json;
using engine::LogLevel;

// Ids 1..4 name the player, its health, the sign and its label, as a file's would.
class HookTest : public ReflectTest {
protected:
    void SetUp() override {
        ReflectTest::SetUp();
        player = GameObject::Create("Player");
        health = player->AddComponent<Health>();
        sign = GameObject::Create("Sign");
        label = sign->AddComponent<Label>();
    }

    // Works for hooks of any argument type and returns the number of errors the reader counted.
    // The ids are defined before reading, so that the targets in the calls can be matched to the
    // scene's objects.
    template <class H>
    int Load(H& hook, const Json& calls) {
        engine::JsonReader reader("hooks.json");
        reader.DefineObject(1, *player);
        reader.DefineObject(2, *health);
        reader.DefineObject(3, *sign);
        reader.DefineObject(4, *label);
        {
            // Gives the calls the path "onValue", which messages then carry as "hooks.json:
            // onValue[0]", even those logged later by Invoke. The block closes the scope before
            // references are resolved.
            auto scope = reader.Member("onValue");
            engine::ReadValue(calls, hook, reader);
        }
        reader.ResolveReferences();
        return reader.ErrorCount();
    }

    // Plain pointers into the scene. Once a test has destroyed sign, neither sign nor label may be
    // used.
    GameObject* player = nullptr;
    Health* health = nullptr;
    GameObject* sign = nullptr;
    Label* label = nullptr;
};

// Needs no "component", because id 2 is the Health itself. Many tests place it after a faulty call
// to show that the rest of the list still runs.
const Json Heal = {{"target", 2}, {"operation", "Heal"}};

TEST_F(HookTest, DataCallsRunInTheirOrderBeforeCodeListenersAndWriteBackAsRead) {
    const Json calls = {
        {{"target", 3},
         {"component", "Label"},
         {"operation", "SetText"},
         {"argument", {{"string", "first"}}}},
        {{"target", 1}, {"component", "Health"}, {"operation", "TakeDamage"}, {"argument", "dynamic"}},
        Heal,
    };
    Hook<float> hook;
    ASSERT_EQ(Load(hook, calls), 0);
    hook.AddListener([](float) { CallLog().push_back("listener"); });
    // SetText receives its constant "first" whatever the hook passes, while TakeDamage is
    // "dynamic" and receives the 2.5.
    hook.Invoke(2.5f);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"SetText:first", "TakeDamage", "Heal", "listener"}));
    EXPECT_FLOAT_EQ(health->hitPoints, 8.5f);
    // The listener added from code is not counted, only the three calls from data.
    EXPECT_EQ(hook.CallCount(), 3u);

    engine::JsonWriter writer;
    // Ids are handed out in this order and must match the 1 to 4 used by Load; another order would
    // write different targets and break the comparison with calls.
    for (engine::Object* object : std::initializer_list<engine::Object*>{player, health, sign, label})
        writer.AssignId(*object);
    EXPECT_EQ(engine::WriteValue(hook, writer), calls);
}

TEST_F(HookTest, CallsTakeAConstantOrTheHooksOwnArgument) {
    struct Case {
        Json call;
        float expectedHitPoints;
    };
    // Starting from 10 with the hook passing 4: dynamic leaves 10 - 4 = 6, the constant 1.5 leaves
    // 8.5, and the int constant 3 is converted for the float parameter and leaves 7.
    const Case cases[] = {
        {{{"target", 2}, {"operation", "TakeDamage"}, {"argument", "dynamic"}}, 6.0f},
        {{{"target", 2}, {"operation", "TakeDamage"}, {"argument", {{"float", 1.5}}}}, 8.5f},
        {{{"target", 2}, {"operation", "TakeDamage"}, {"argument", {{"int", 3}}}}, 7.0f},
        // An interface names the first component implementing it on the target object.
        {{{"target", 1}, {"component", "IDamageable"}, {"operation", "TakeDamage"}, {"argument", "dynamic"}},
         6.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.call.dump());
        // The cases share one Health, so the damage of the previous case has to be undone.
        health->hitPoints = 10.0f;
        Hook<float> hook;
        ASSERT_EQ(Load(hook, Json::array({test.call})), 0);
        hook.Invoke(4.0f);
        EXPECT_FLOAT_EQ(health->hitPoints, test.expectedHitPoints);
    }

    // An int hook hands its argument on to a float parameter.
    health->hitPoints = 10.0f;
    Hook<int> counted;
    ASSERT_EQ(
        Load(counted, Json::array({{{"target", 2}, {"operation", "TakeDamage"}, {"argument", "dynamic"}}})),
        0);
    counted.Invoke(2);
    EXPECT_FLOAT_EQ(health->hitPoints, 8.0f);
}

TEST_F(HookTest, ACallWhoseTargetWasDestroyedIsSkippedSilently) {
    Hook<> hook;
    ASSERT_EQ(
        Load(hook, {{{"target", 4}, {"operation", "SetText"}, {"argument", {{"string", "gone"}}}}, Heal}), 0);
    // Destroyed only after loading, so the call did resolve and loses its target afterwards.
    engine::Destroy(sign);
    Frames(1);
    // Started after the destruction, so it sees only what Invoke logs. The check below is on all
    // entries, which rules out a warning as well as an error.
    engine::LogCapture capture;
    hook.Invoke();
    EXPECT_EQ(CallLog(), std::vector<std::string>{"Heal"});
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(HookTest, AThrowingCallIsLoggedAndTheRestStillRun) {
    Hook<> hook;
    ASSERT_EQ(Load(hook, {{{"target", 2}, {"operation", "Fail"}}, Heal}), 0);
    hook.AddListener([] { CallLog().push_back("listener"); });
    engine::LogCapture capture;
    hook.Invoke();
    // The exception does not leave Invoke. Its text ends up in the log, together with the call's
    // position, the operation and the name of the object.
    EXPECT_TRUE(capture.Contains(
        LogLevel::Error, "hooks.json: onValue[0]: Health.Fail on 'Player' threw: the health bar broke"));
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"Heal", "listener"}));
}

// Most cases are wrong by their data alone, while the last shows its fault only on Invoke. Either
// way there must be a single error over loading and two invocations.
TEST_F(HookTest, CallsThatCannotResolveAreLoggedOnceAndSkipped) {
    struct Case {
        Json call;
        const char* message;
    };
    const Case cases[] = {
        {{{"target", 1}, {"component", "Ladder"}, {"operation", "Heal"}},
         "hooks.json: onValue[0]: the call Ladder.Heal: no class or interface is registered as 'Ladder'"},
        {{{"target", 2}, {"operation", "Jump"}},
         "hooks.json: onValue[0]: Health has no operation named 'Jump'"},
        {{{"target", 2}, {"operation", "TakeDamage"}, {"argument", {{"string", "lots"}}}},
         "hooks.json: onValue[0]: Health.TakeDamage takes a float, not the string \"lots\""},
        {{{"target", 2}, {"operation", "Heal"}, {"argument", "dynamic"}},
         "hooks.json: onValue[0]: Health.Heal takes no argument, but the call hands on the hook's"},
        {{{"target", 2}, {"operation", "TakeDamage"}},
         "hooks.json: onValue[0]: Health.TakeDamage takes a float, but the call gives no argument"},
        {{{"target", 99}, {"operation", "Heal"}},
         "hooks.json: onValue[0].target: expected the id of an object or component; nothing in this file has "
         "id 99"},
        {{{"component", "Health"}, {"operation", "Heal"}},
         "hooks.json: onValue[0]: the call Health.Heal has no target"},
        {{{"target", 2}, {"operation", "Heal"}, {"argument", {{"colour", 1}}}},
         "hooks.json: onValue[0].argument: expected \"dynamic\", \"none\" or one constant"},
        // Only found out when invoked: the sign has no Health.
        {{{"target", 4}, {"component", "Health"}, {"operation", "Heal"}},
         "hooks.json: onValue[0]: 'Sign' has no Health to call Heal on; the call is skipped"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.call.dump());
        CallLog().clear();
        // Has to exist before Load, since errors may be logged there as well as in Invoke.
        engine::LogCapture capture;
        Hook<float> hook;
        Load(hook, {test.call, Heal});
        hook.Invoke(1.0f);
        // The second run shows that the error is not repeated, while Heal runs again.
        hook.Invoke(1.0f);
        auto errors = capture.Messages(LogLevel::Error);
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, test.message))
            << (errors.empty() ? "(none)" : errors[0]);
        EXPECT_EQ(CallLog(), (std::vector<std::string>{"Heal", "Heal"}));
    }

    // The same call is valid on a Hook<float>; it is refused here because Hook<> has no argument
    // to hand on. The error comes from loading, without an Invoke.
    engine::LogCapture capture;
    Hook<> silent;
    Load(silent, {{{"target", 2}, {"operation", "TakeDamage"}, {"argument", "dynamic"}}});
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "is to take the hook's argument, but this hook passes none"));
}

TEST_F(HookTest, CodeAddsCallsAndRemovesListenersByToken) {
    Hook<std::string> hook;
    engine::HookCall call;
    call.target = engine::Ref<engine::Object>(label);
    call.operation = "SetText";
    call.mode = engine::HookCall::ArgumentMode::Dynamic;
    EXPECT_TRUE(hook.AddCall(call));

    engine::HookCall wrong = call;
    wrong.operation = "Shout";
    engine::LogCapture capture;
    // A refused call is reported at once and not kept, which the count of 1 at the end confirms.
    EXPECT_FALSE(hook.AddCall(wrong));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Label has no operation named 'Shout'"));

    // The token removes just this listener; the second one, added without keeping its token, still
    // runs.
    auto token = hook.AddListener([](std::string text) { CallLog().push_back("first:" + text); });
    hook.AddListener([](std::string text) { CallLog().push_back("second:" + text); });
    EXPECT_TRUE(hook.RemoveListener(token));
    hook.Invoke("hi");
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"SetText:hi", "second:hi"}));

    // Takes away listeners only: the call added through AddCall stays and runs again below.
    hook.RemoveAllListeners();
    CallLog().clear();
    hook.Invoke("again");
    EXPECT_EQ(CallLog(), std::vector<std::string>{"SetText:again"});
    EXPECT_EQ(hook.CallCount(), 1u);
}

}  // namespace
}  // namespace reflect_test
