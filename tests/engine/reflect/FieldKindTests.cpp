/*
 * Runs the field kinds of Everything through reading and writing Json, mostly from tables with a
 * row for each accepted or refused form. Good values go from Json into an object, back to Json and
 * into a second object, and must survive both trips. Bad values must give one error with the path
 * of the faulty part and leave a defined value behind. The fixture's Read and Write share the type
 * description that SetUp looks up, so a new row needs only a field name, an input and a check.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/reflect/FieldTraits.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace reflect_test {
namespace {

using engine::Json;
using engine::JsonReader;
using engine::JsonWriter;
using engine::LogLevel;

class FieldKindTest : public ReflectTest {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so Read, Write and the tests can
    // dereference type without checking it.
    void SetUp() override {
        ReflectTest::SetUp();
        // The rows that name "Water" depend on this: as a layer it reads as 4, and in a mask it
        // sets bit 4, which is 16.
        engine::LayerNames::Set(4, "Water");
        type = registry.Find<Everything>();
        ASSERT_NE(type, nullptr);
    }

    // Reads one member into target; returns the errors reported.
    int Read(Everything& target, const std::string& field, const Json& value) {
        // A new reader for each call keeps the error count to this one value. Its name,
        // "fields.json", is the prefix the expected messages start with.
        JsonReader reader("fields.json");
        Json object = Json::object();
        object[field] = value;
        engine::ReadFields(*type, &target, object, reader);
        // Has to run before the count is taken, so that errors found while resolving references
        // are included.
        reader.ResolveReferences();
        return reader.ErrorCount();
    }

    // Writes all the registered fields, changed or not, so two objects can be compared through
    // their Json without an equality operator on Everything.
    Json Write(const Everything& source) {
        JsonWriter writer;
        Json out = Json::object();
        engine::WriteFields(*type, &source, writer, out);
        return out;
    }

    const engine::TypeInfo* type = nullptr;
};

// For values that pass through arithmetic, such as a normalised rotation or a colour byte divided
// by 255. Values that are only stored are compared exactly in the tables.
bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-5f;
}

// One field, one input form, and the check that must hold twice: after reading the input, and
// after reading back what was written from it.
struct RoundTripCase {
    const char* field;
    Json input;
    std::function<bool(const Everything&)> holds;
};

// Kinds that accept several forms have several rows. The turn [0, 2, 0, 0] has length 2 and must
// come out normalised, with y = 1. The mask of "Default", "Water" and 9 combines bits 0, 4 and 9:
// 1 + 16 + 512 = 529.
TEST_F(FieldKindTest, EveryKindReadsItsFormsAndWritesWhatItReadsBack) {
    const RoundTripCase cases[] = {
        {"flag", true, [](const Everything& e) { return e.flag; }},
        {"count", -42, [](const Everything& e) { return e.count == -42; }},
        {"count", 3.0, [](const Everything& e) { return e.count == 3; }},
        {"small", 200, [](const Everything& e) { return e.small == 200; }},
        {"ratio", 0.1, [](const Everything& e) { return e.ratio == 0.1f; }},
        {"precise", 0.1, [](const Everything& e) { return e.precise == 0.1; }},
        {"label", "hello", [](const Everything& e) { return e.label == "hello"; }},
        {"fruit", "Plum", [](const Everything& e) { return e.fruit == Fruit::Plum; }},
        {"fruit", 2, [](const Everything& e) { return e.fruit == Fruit::Pear; }},
        {"size", {1.5, -2}, [](const Everything& e) { return e.size == glm::vec2(1.5f, -2.0f); }},
        {"offset", {1, 2, 3}, [](const Everything& e) { return e.offset == glm::vec3(1, 2, 3); }},
        {"extent", {1, 2, 3, 4}, [](const Everything& e) { return e.extent == glm::vec4(1, 2, 3, 4); }},
        {"turn",
         {0.0, 0.6, 0.0, 0.8},
         [](const Everything& e) { return e.turn.y == 0.6f && e.turn.w == 0.8f && e.turn.x == 0.0f; }},
        {"turn",
         {0, 2, 0, 0},
         [](const Everything& e) { return Near(e.turn.y, 1.0f) && Near(e.turn.w, 0.0f); }},
        {"turn",
         {{"euler", {0, 90, 0}}},
         [](const Everything& e) {
             // Checks the rotation by its effect and not by its components: 90 degrees about y
             // carry the z axis onto the x axis.
             glm::vec3 forward = e.turn * glm::vec3(0, 0, 1);
             return Near(forward.x, 1.0f) && Near(forward.z, 0.0f);
         }},
        {"color",
         {1, 0.5, 0.25},
         [](const Everything& e) { return e.color == engine::Color(1, 0.5f, 0.25f, 1); }},
        {"color", "#FF000080",
         [](const Everything& e) {
             // The last two hex digits are alpha: 0x80 is 128, or about 0.502 of 255.
             return e.color.r == 1.0f && e.color.g == 0.0f && Near(e.color.a, 128 / 255.0f);
         }},
        {"layer", 5, [](const Everything& e) { return e.layer == 5; }},
        {"layer", "Water", [](const Everything& e) { return e.layer == 4; }},
        {"mask", 5, [](const Everything& e) { return e.mask.bits == 5u; }},
        {"mask",
         {"Default", "Water", 9},
         [](const Everything& e) { return e.mask.bits == (1u | 16u | 512u); }},
        {"curve",
         {{1, 2}, {0, 0, 3, 4}},
         [](const Everything& e) {
             // The input gives time 1 first, so this also checks that reading sorts the keys. The
             // two-number form leaves both tangents at 0.
             return e.curve.Keys() == std::vector<engine::Keyframe>{{0, 0, 3, 4}, {1, 2, 0, 0}};
         }},
        {"curve",
         {{{"time", 0.5}, {"value", 1}, {"outTangent", 2}}},
         [](const Everything& e) {
             // The object form may leave members out: inTangent is not given and reads as 0.
             return e.curve.Keys() == std::vector<engine::Keyframe>{{0.5f, 1, 0, 2}};
         }},
        {"prefab", "Prefabs/Enemy",
         [](const Everything& e) { return e.prefab && e.prefab->Path() == "Prefabs/Enemy"; }},
        {"note", "Texts/Note", [](const Everything& e) { return e.note && e.note->Text() == "A note.\n"; }},
        {"settings", "Zelk/DataStore",
         [](const Everything& e) { return e.settings && e.settings->coins == 100; }},
        {"settings", nullptr, [](const Everything& e) { return !e.settings; }},
        {"spawn",
         {{"offset", {1, 1, 1}}, {"count", 3}},
         [](const Everything& e) { return e.spawn.count == 3 && e.spawn.offset == glm::vec3(1); }},
        {"shape",
         {{"$type", "Circle"}, {"label", "c"}, {"radius", 2}},
         [](const Everything& e) {
             // The cast gives null unless "$type" really produced a Circle, so a wrong class fails
             // the check instead of being read as one.
             auto* circle = dynamic_cast<const Circle*>(e.shape.get());
             return circle && circle->radius == 2.0f && circle->label == "c";
         }},
        {"numbers", {1, 2, 3}, [](const Everything& e) { return e.numbers == std::vector<int>{1, 2, 3}; }},
        {"switches",
         {true, false, true},
         [](const Everything& e) { return e.switches == std::vector<bool>{true, false, true}; }},
        {"shapes",
         {{{"$type", "Square"}, {"side", 2}}, nullptr},
         [](const Everything& e) {
             // A null in the list keeps its place as an empty pointer and is not dropped. The
             // Square of side 2 shows its class through its area of 4.
             return e.shapes.size() == 2 && e.shapes[0]->Area() == 4.0f && e.shapes[1] == nullptr;
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.field) + " = " + test.input.dump());
        // Captures this row alone, over both reads and both writes; the check at the end looks at
        // errors and lets warnings pass.
        engine::LogCapture capture;
        Everything first;
        EXPECT_EQ(Read(first, test.field, test.input), 0);
        EXPECT_TRUE(test.holds(first));

        // This holds the whole object and not just the row's field, so the second read also proves
        // that the defaults of the other fields can be read back.
        Json written = Write(first);
        Everything second;
        JsonReader reader("written.json");
        engine::ReadFields(*type, &second, written, reader);
        reader.ResolveReferences();
        EXPECT_EQ(reader.ErrorCount(), 0);
        EXPECT_TRUE(test.holds(second)) << written[test.field].dump();
        // Compared with the first written form and not with the input, since the two may differ: a
        // fruit given as the number 2 is written by its name.
        EXPECT_EQ(Write(second), written);
        EXPECT_TRUE(capture.Messages(LogLevel::Error).empty());
    }
}

TEST_F(FieldKindTest, WrittenFieldsFollowDeclarationOrderWithBaseClassFieldsFirst) {
    registry.Class<Circle>("Circle");  // a second registration is refused and changes nothing
    Circle circle;
    circle.label = "round";
    JsonWriter writer;
    Json out = Json::object();
    engine::WriteFields(*registry.Find<Circle>(), &circle, writer, out);
    // The label was set on the object, while radius shows the default of 1.0: fields are written
    // even when nobody changed them.
    EXPECT_EQ(out.dump(), R"({"label":"round","radius":1.0})");
}

struct BadValueCase {
    const char* field;
    Json input;
    const char* message;  // after "fields.json: "
    // What the field holds after the bad read; by default it keeps its default value.
    std::function<bool(const Everything&)> after = nullptr;
};

// Limits are tried from outside: 300 and -1 for a field that holds 0 to 255, and layer 32 where 31
// is the last. Lists differ in what a bad element leaves. In numbers, "two" becomes 0 between 1
// and 3; in shapes, the slot stays but is null; a bad curve key is dropped; and one unknown layer
// name leaves the whole mask at its default, although "Default" before it was valid.
TEST_F(FieldKindTest, BadValuesAreReportedWithPathAndExpectationAndKeepTheDefault) {
    const BadValueCase cases[] = {
        {"flag", "yes", R"(flag: expected true or false, got "yes")"},
        {"count", 2.5, "count: expected a whole number from -2147483648 to 2147483647, got 2.5"},
        {"small", 300, "small: expected a whole number from 0 to 255, got 300"},
        {"small", -1, "small: expected a whole number from 0 to 255, got -1"},
        {"ratio", "wide", R"(ratio: expected a number, got "wide")"},
        {"label", 5, "label: expected a string, got 5"},
        {"fruit", "Banana",
         R"(fruit: expected one of Apple, Pear, Plum (a Fruit by name or number), got "Banana")"},
        {"fruit", 3, "fruit: expected one of Apple, Pear, Plum (a Fruit by name or number), got 3"},
        {"offset", {1, 2}, "offset: expected a list of 3 numbers [x, y, z], got [1,2]"},
        {"turn", {0, 0, 0, 0}, "turn: expected a rotation [x, y, z, w] of non-zero length, got [0,0,0,0]"},
        {"turn",
         {{"euler", {0, 90}}},
         "turn.euler: expected a list of 3 angles in degrees [x, y, z], got [0,90]"},
        {"color", "red",
         R"(color: expected a colour: [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA", got "red")"},
        {"layer", 32, "layer: expected a layer: a number from 0 to 31 or a layer name, got 32"},
        {"mask",
         {"Default", "Nowhere"},
         R"(mask[1]: expected a layer: a number from 0 to 31 or a layer name, got "Nowhere")"},
        {"curve",
         {{0}},
         "curve[0]: expected a key: [time, value], [time, value, inTangent, outTangent] or an object",
         [](const Everything& e) { return e.curve.Length() == 0; }},
        {"partner", "Player", R"(partner: expected the id of an object or null, got "Player")"},
        {"prefab", "Prefabs/Missing",
         "prefab: expected the resources path of a Template asset; 'Prefabs/Missing' was not found"},
        {"settings",
         {{"coins", 1}},
         R"(settings: expected the resources path of a StoreData asset, got {"coins":1})"},
        {"spawn", 5, "spawn: expected a Spawn (an object of its fields), got 5"},
        {"spawn",
         {{"$type", "Circle"}},
         R"(spawn.$type: expected "Spawn" (this field holds a Spawn itself, )"
         R"(not a derived class), got "Circle")"},
        {"shape",
         {{"label", "x"}},
         R"(shape: Shape cannot be created from data; )"
         R"("$type" must name a concrete class deriving from Shape)"},
        {"shape",
         {{"$type", "Banana"}},
         R"(shape.$type: expected the name of a registered class deriving from Shape, got "Banana")"},
        {"shape",
         {{"$type", "Unrelated"}},
         R"(shape.$type: expected a class deriving from Shape, got "Unrelated")"},
        {"numbers",
         {1, "two", 3},
         R"(numbers[1]: expected a whole number from -2147483648 to 2147483647, got "two")",
         [](const Everything& e) { return e.numbers == std::vector<int>{1, 0, 3}; }},
        {"shapes",
         {{{"$type", "Square"}}, {{"$type", "Spawn"}}},
         R"(shapes[1].$type: expected a class deriving from Shape, got "Spawn")",
         [](const Everything& e) { return e.shapes.size() == 2 && e.shapes[0] && !e.shapes[1]; }},
    };
    // Written once from an untouched object, as the reference for rows that must leave their field
    // at its default.
    const Json defaults = Write(Everything());
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.field) + " = " + test.input.dump());
        engine::LogCapture capture;
        Everything target;
        // Exactly one error: a bad value must not set off further complaints about the same field,
        // nor be reported again when references are resolved.
        EXPECT_EQ(Read(target, test.field, test.input), 1);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, std::string("fields.json: ") + test.message))
            << (capture.Messages(LogLevel::Error).empty() ? "(no error)"
                                                          : capture.Messages(LogLevel::Error)[0]);
        // Rows without their own check compare the field in its written form, which works alike
        // for numbers, pointers, curves and nested objects.
        if (test.after)
            EXPECT_TRUE(test.after(target));
        else
            EXPECT_EQ(Write(target)[test.field], defaults[test.field]);
    }
}

TEST_F(FieldKindTest, UnknownMembersAreWarnedAboutAndTheOthersStillRead) {
    engine::LogCapture capture;
    Everything target;
    JsonReader reader("fields.json");
    // One unknown name, one bad value and two good ones: the unknown name gives only a warning, so
    // the error count of 1 comes from ratio alone, and neither problem stops count and label from
    // being read.
    engine::ReadFields(*type, &target, Json{{"colour", 1}, {"count", 4}, {"ratio", "x"}, {"label", "kept"}},
                       reader);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "fields.json: colour: Everything has no field named 'colour'"));
    EXPECT_EQ(target.count, 4);
    EXPECT_EQ(target.label, "kept");
    EXPECT_EQ(reader.ErrorCount(), 1);
}

// Values can also be converted on their own, without going through the fields of an enclosing
// object. A partial object is enough for a Spawn: here only count is given.
TEST_F(FieldKindTest, EnumsAreWrittenByNameAndReadFromSaveDataOutsideFiles) {
    Fruit fruit = Fruit::Plum;
    JsonWriter writer;
    EXPECT_EQ(engine::WriteValue(fruit, writer), "Plum");

    Spawn spawn;
    JsonReader reader("save.json");
    EXPECT_TRUE(engine::ReadValue(Json{{"count", 9}}, spawn, reader));
    EXPECT_EQ(spawn.count, 9);
}

}  // namespace
}  // namespace reflect_test
